/*
 * Negates each devicemotion sample, scales it to g and multiplies it by a sign that evens out
 * browsers with opposite axes. The sign starts at 0, is fixed by the first upright, still sample
 * and then stays for the object's life. Until then samples go out with the W3C sign.
 */
#include "engine/platform/web/motion_converter.h"

#include <cmath>

namespace engine {
namespace {

bool present(double x, double y, double z) {
  // An exact zero triple counts as no reading, like a missing value.
  return !std::isnan(x) && !std::isnan(y) && !std::isnan(z) && (x != 0 || y != 0 || z != 0);
}

Vec3 toG(double x, double y, double z) {
  const double k = 1.0 / MotionConverter::STANDARD_GRAVITY;
  return {static_cast<float>(x * k), static_cast<float>(y * k), static_cast<float>(z * k)};
}

}  // namespace

void MotionConverter::settle(Vec3 w3c) {
  // Upright and still: gravity alone, along the y axis. W3C browsers read it as (0, -1, 0).
  const bool upright = std::fabs(w3c.y) > 0.8f && std::fabs(w3c.y) < 1.2f &&
                       std::fabs(w3c.x) < 0.35f && std::fabs(w3c.z) < 0.35f;
  if (upright)
    sign_ = w3c.y < 0 ? 1 : -1;
}

std::optional<ConvertedMotion> MotionConverter::convert(const DeviceMotionReading& r) {
  if (!present(r.includingGravityX, r.includingGravityY, r.includingGravityZ))
    return std::nullopt;
  const Vec3 withGravity = -toG(r.includingGravityX, r.includingGravityY, r.includingGravityZ);
  if (sign_ == 0)
    settle(withGravity);
  const float s = sign_ < 0 ? -1.0f : 1.0f;
  ConvertedMotion out{withGravity * s, std::nullopt};
  const bool hasAcceleration =
      !std::isnan(r.accelerationX) && !std::isnan(r.accelerationY) && !std::isnan(r.accelerationZ);
  if (hasAcceleration) {
    // Acceleration minus the value with gravity has the negation built in: at rest, y is 0 -
    // 9.80665, which gives -1 g.
    out.gravity = toG(r.accelerationX - r.includingGravityX, r.accelerationY - r.includingGravityY,
                      r.accelerationZ - r.includingGravityZ) *
                  s;
  }
  return out;
}

}  // namespace engine
