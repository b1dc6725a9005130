// BTHelper: whether the sound goes to a Bluetooth device, which delays it; the judge and the
// tutorial then shift their clock by the player's latency setting.
#pragma once

namespace game {

class BTHelper {
 public:
  /// True only on Android when the app's native class says audio output goes to Bluetooth;
  /// false on every other platform and whenever that class cannot be had.
  static bool isAudioOutputUsingBluetooth();
};

}  // namespace game
