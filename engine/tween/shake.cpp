#include "engine/tween/shake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/random.h"

namespace engine {
namespace {

constexpr float RADIANS_PER_DEGREE = std::numbers::pi_v<float> / 180;

int segmentCount(const ShakeDef& def) {
  return std::max(2, static_cast<int>(std::lround(def.duration * def.vibrato)));
}

// The axis with the largest strength sets the line the shake swings along, so a shake along
// one axis swings along it instead of drifting sideways.
float baseAngle(Vec3 s) {
  return std::fabs(s.y) > std::fabs(s.x) && std::fabs(s.y) > std::fabs(s.z) ? 90.0f : 0.0f;
}

// Waypoint i points the opposite way from waypoint i - 1, give or take `randomness` degrees
// drawn for that waypoint alone; the first and the last are the origin.
Vec3 waypoint(const ShakeDef& def, std::uint64_t seed, int i, int n) {
  if (i <= 0 || i >= n)
    return {};
  const float randomness = std::clamp(def.randomness, 0.0f, 180.0f);
  Random random(seed + 0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(i));
  const float firstSide = (seed & 1) ? 180.0f : 0.0f;
  const float degrees =
      baseAngle(def.strength) + firstSide + 180.0f * i + random.range(-randomness, randomness);
  const float fade = def.fadeOut ? 1 - static_cast<float>(i) / n : 1;
  const float c = std::cos(degrees * RADIANS_PER_DEGREE) * fade;
  const float s = std::sin(degrees * RADIANS_PER_DEGREE) * fade;
  return {c * def.strength.x, s * def.strength.y, c * def.strength.z};
}

}  // namespace

Vec3 shakeOffset(const ShakeDef& def, std::uint64_t seed, float seconds) {
  if (def.duration <= 0)
    return {};
  const int n = segmentCount(def);
  const float along = std::clamp(seconds / def.duration, 0.0f, 1.0f) * n;
  const int segment = std::min(static_cast<int>(along), n - 1);
  const Vec3 a = waypoint(def, seed, segment, n);
  const Vec3 b = waypoint(def, seed, segment + 1, n);
  const Vec3 p = lerp(a, b, along - static_cast<float>(segment));
  if (def.snapping)
    return {std::round(p.x), std::round(p.y), std::round(p.z)};
  return p;
}

}  // namespace engine
