// DebugFlags: fixed development switches. Every flag starts false; only the
// menu's measure-number toggle sets one (displayMeasureNumber).
#pragma once

namespace game {

class DebugFlags {
 public:
  static inline bool enableDebugFeatures = false;  ///< read by nothing
  static inline bool cantLoseMode = false;         ///< judge: a missed non-up target costs no heart
  static inline bool unlockAllSongs = false;       ///< UserSettings and the settings' unlock row
  static inline bool displayMeasureNumber = false;  ///< scheduler's beat numbers
  static inline bool displayFPS = false;            ///< frame-rate display
  static inline bool displayHWInfo = false;         ///< hardware-information display
  static inline bool verboseLogging = false;        ///< camera start-up logging

  /// Sets every flag back to false (tests only).
  static void resetForTests() {
    enableDebugFeatures = cantLoseMode = unlockAllSongs = displayMeasureNumber = false;
    displayFPS = displayHWInfo = verboseLogging = false;
  }
};

}  // namespace game
