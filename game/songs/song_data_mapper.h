// SongDataMapper: builds a song's chart from its sections. Scripted sections
// add their entries shifted by the section's first beat; loop sections repeat their entries
// one beat apart ("none" steps are rests); other sections ("randomized") add nothing.
#pragma once

#include <cstdint>

#include "game/gameplay/gameplay_enums.h"
#include "game/gameplay/scrolling_motion_control_data.h"
#include "game/songs/song_data.h"

namespace game {

class SongDataMapper {
 public:
  /// Most entries one chart may hold; a hostile loop stops adding (with a log line) there.
  static constexpr int32_t MAX_CHART_ENTRIES = 100000;

  /// A new chart owned by the caller, entries independent of `song`, which is not changed.
  /// The player level does not change the result. An entry whose absolute beat would leave
  /// the 32-bit range is left out with a log line (never in a real song).
  static ScrollingMotionControlData getScrollingSectionForSongAndPlayerLevel(
      const SongData& song, PlayerLevel currentLevel);
  /// Sets `initialized`; nothing depends on it.
  static void initialize() { initialized = true; }
  static bool isInitialized() { return initialized; }
  static void resetForTests() { initialized = false; }

 private:
  static inline bool initialized = false;
};

}  // namespace game
