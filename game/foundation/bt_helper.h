// BTHelper: whether the sound goes to a Bluetooth device, which delays it; the judge and the
// tutorial then shift their clock by the player's latency setting.
#pragma once

#include <optional>

namespace game {

class BTHelper {
 public:
  /// True only on Android when the app's native class says audio output goes to Bluetooth;
  /// false on every other platform and whenever that class cannot be had.
  static bool isAudioOutputUsingBluetooth();

  /// Makes every platform answer `output` (nullopt: the platform's own answer again), so the
  /// latency path can be exercised where no Bluetooth device exists (tests only).
  static void setOutputForTests(std::optional<bool> output) { _testOutput = output; }
  static void resetForTests() { _testOutput.reset(); }

 private:
  static inline std::optional<bool> _testOutput;
};

}  // namespace game
