/*
 * Turns linear progress into eased progress. evaluateEase() settles the end points, splits the
 * enum value into a curve family and one of three variants, and derives out and in-out from the
 * family's "in" curve by mirroring. This arithmetic and the name table both depend on the order of
 * the Ease enumerators.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK = 1.70158f;
// Each half of in-out is drawn at half height, which would halve the dip; the larger constant,
// about 2.59, brings it back to roughly 10%.
constexpr float BACK_IN_OUT = BACK * 1.525f;

// Four parabolas that meet at height 1, because n is d squared. For t = 0.5 the second applies: t
// becomes -0.125 / d, giving 0.015625 + 0.75 = 0.765625.
float outBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d)
    return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The "in" half of each family; out and in-out are built from it.
float in(Ease family, float t) {
  switch (family) {
    case Ease::IN_SINE:
      return 1 - std::cos(t * PI / 2);
    case Ease::IN_QUAD:
      return t * t;
    case Ease::IN_CUBIC:
      return t * t * t;
    case Ease::IN_QUART:
      return t * t * t * t;
    case Ease::IN_QUINT:
      return t * t * t * t * t;
    case Ease::IN_EXPO:
      // Without the guard, t = 0 would give 2^-10, about 0.001.
      return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::IN_CIRC:
      return 1 - std::sqrt(1 - t * t);
    case Ease::IN_BACK:
      // Negative until t reaches BACK / (BACK + 1), about 0.63: this is the pull backwards.
      return t * t * ((BACK + 1) * t - BACK);
    case Ease::IN_ELASTIC:
      // The sine repeats every 0.3 of t, and its phase makes the result 1 at t = 1.
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * PI / 3));
    case Ease::IN_BOUNCE:
      return 1 - outBounce(1 - t);
    default:
      return t;
  }
}

float inOutBack(float t) {
  if (t < 0.5f)
    return (4 * t * t * ((BACK_IN_OUT + 1) * 2 * t - BACK_IN_OUT)) / 2;
  const float u = 2 * t - 2;
  return (u * u * ((BACK_IN_OUT + 1) * u + BACK_IN_OUT) + 2) / 2;
}

// Both branches reach 0.5 at t = 0.5, where the sine is -1, so the halves join without a jump.
float inOutElastic(float t) {
  constexpr float c = 2 * PI / 4.5f;
  if (t < 0.5f)
    return -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2;
  return std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
}

}  // namespace

float evaluateEase(Ease ease, float t) {
  // The formulas miss the ends slightly, elastic by about 0.0005 at 0, so both are returned
  // directly.
  if (t <= 0)
    return 0;
  if (t >= 1)
    return 1;
  if (ease == Ease::LINEAR)
    return t;
  // After LINEAR the enum runs in threes: in, out, in-out. IN_OUT_CUBIC is 9, so index is 8, the
  // family is 1 + 6 = 7 (IN_CUBIC) and the remainder 2 selects in-out.
  const int index = static_cast<int>(ease) - 1;
  const auto family = static_cast<Ease>(1 + index / 3 * 3);
  switch (index % 3) {
    case 0:
      return in(family, t);
    case 1:
      return 1 - in(family, 1 - t);
    default:
      // The mirrored halves of back and elastic need their own shapes to stay smooth.
      if (family == Ease::IN_BACK)
        return inOutBack(t);
      if (family == Ease::IN_ELASTIC)
        return inOutElastic(t);
      // For IN_OUT_QUAD at t = 0.75 this is 1 - 0.5 * 0.5 / 2 = 0.875.
      return t < 0.5f ? in(family, 2 * t) / 2 : 1 - in(family, 2 - 2 * t) / 2;
  }
}

const char* easeName(Ease ease) {
  // Must follow the enum order; a name too few would leave a null pointer at the end.
  static const char* const NAMES[EASE_COUNT] = {
      "Linear",     "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
      "InOutQuad",  "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
      "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
      "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
      "InOutBack",  "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
      "InOutBounce"};
  const int index = static_cast<int>(ease);
  return index >= 0 && index < EASE_COUNT ? NAMES[index] : "Unknown";
}

}  // namespace engine
