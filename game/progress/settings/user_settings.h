// UserSettings: the player's settings in memory — vibration, the Bluetooth latency compensation,
// the language override and the development unlock switch — loaded once from the progress store
// and written back at every change, so memory and store never differ.
#pragma once

#include <string>
#include <string_view>

namespace game {

class UserSettings {
 public:
  static inline bool initialized = false;
  static inline std::string language;  ///< language override, "" for the system's
  /// Every song playable; always false while DebugFlags::unlockAllSongs is off.
  static inline bool unlockAllSongs = false;
  static inline bool rumble = true;  ///< vibrate on a missed target
  /// Milliseconds removed from the game and tutorial clocks when the sound goes to Bluetooth.
  static inline float latency = 0;

  /// Loads the values once; every user calls it before reading a setting.
  static void initialize();
  /// "unlock" or "rumble": inverts the switch and stores it; any other name does nothing.
  static void toggleUserSetting(std::string_view setting);
  static void setAudioLatency(float latencyMs);

  /// The latency a fresh install starts with on the running platform.
  static float defaultLatency();
  /// Back to the values of a fresh start, not yet loaded (tests only).
  static void resetForTests();
};

}  // namespace game
