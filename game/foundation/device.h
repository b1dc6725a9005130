// Device: the device's performance tier, judged once from the graphics hardware and the
// processor count, which decides how rich the visuals may be (the camera and the scrolling dots
// read it).
#pragma once

#include <string_view>

namespace game {

enum class DeviceTier {
  Unknown = 0,
  DeviceSuperLowEnd = 1,
  DeviceLowEnd = 2,
  DeviceMidEnd = 3,
  DeviceHighEnd = 4,
};

/// The enumerator's name, "DeviceMidEnd"; "Unknown" for values outside the enumeration.
std::string_view deviceTierName(DeviceTier tier);

class Device {
 public:
  /// The tier, computed on the first call (which logs it) and the same on every later call.
  static DeviceTier getDeviceTier();
  /// True for the low tiers, and for the middle one on Android: the background then stays
  /// still.
  static bool shouldUseStaticBackground();
  /// The platform reports itself as Android (none of our backends does).
  static bool isAndroid();
  /// Forgets the cached tier (tests only).
  static void resetForTests() { _tier = DeviceTier::Unknown; }

 private:
  static DeviceTier computeTier();

  static inline DeviceTier _tier = DeviceTier::Unknown;
};

}  // namespace game
