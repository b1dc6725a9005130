// Turns the browser's devicemotion values (m/s², W3C axes) into the engine's convention: the
// sample with gravity and the gyroscope's gravity in g, reading (0, -1, 0) held upright. Some
// browsers have used the opposite sign; the first upright, still reading settles which one this
// browser uses, and the answer is kept. Portable: no emscripten, so it is tested natively.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace engine {

/// One devicemotion event as the browser gave it; absent values are NaN.
struct DeviceMotionReading {
  double accelerationX, accelerationY, accelerationZ;
  double includingGravityX, includingGravityY, includingGravityZ;
};

struct ConvertedMotion {
  Vec3 withGravity;             ///< the engine's acceleration sample, g
  std::optional<Vec3> gravity;  ///< the gyroscope's gravity, g; absent without `acceleration`
};

class MotionConverter {
 public:
  static constexpr double STANDARD_GRAVITY = 9.80665;

  /// The converted reading, or nothing for an event that carries no values (Chromium fires an
  /// all-null event after registering; absent values are NaN).
  std::optional<ConvertedMotion> convert(const DeviceMotionReading& reading);
  /// +1 for the W3C convention, -1 for the opposite; 0 until settled.
  int sign() const { return sign_; }

 private:
  void settle(Vec3 w3cWithGravity);
  int sign_ = 0;
};

}  // namespace engine
