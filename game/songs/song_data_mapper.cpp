/*
 * Expands a song's sections, in their stored order, into one flat chart by copying motion controls
 * and giving each copy an absolute beat. Beats are computed in 64 bits and narrowed only after a
 * range check, so large starts and loop counts do not wrap. An out-of-range beat drops that entry
 * or the rest of its loop, while a full chart ends the whole build. Each of the two cases is
 * logged at most once per call.
 */
#include "game/songs/song_data_mapper.h"

#include <limits>
#include <memory>
#include <string>

#include "engine/core/log.h"

namespace game {
namespace {

bool fitsInt32(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();
}

void reportRange(int64_t beat, bool& reportedRange) {
  if (reportedRange)
    return;
  engine::log("SongDataMapper: beat " + std::to_string(beat) +
              " is outside the 32-bit range; such entries are left out");
  reportedRange = true;
}

// Appends a copy of `entry` on `beat`; false when the chart is full.
bool append(ScrollingMotionControlData& chart, const MotionControl& entry, int64_t beat,
            bool& reportedRange) {
  if (chart.numberOfEntries() >= SongDataMapper::MAX_CHART_ENTRIES)
    return false;
  // A skipped entry still answers true, so the caller goes on to the next one; false is kept for
  // the full chart.
  if (!fitsInt32(beat)) {
    reportRange(beat, reportedRange);
    return true;
  }
  // A loop places the same entry on many beats, so each placement needs an object of its own to
  // hold its beat.
  auto copy = std::make_shared<MotionControl>(entry.copy());
  copy->beat = static_cast<int32_t>(beat);
  chart.addMotionControl(std::move(copy));
  return true;
}

void reportFull() {
  engine::log("SongDataMapper: the chart reached " +
              std::to_string(SongDataMapper::MAX_CHART_ENTRIES) +
              " motion controls; the rest of the song is left out");
}

}  // namespace

ScrollingMotionControlData SongDataMapper::getScrollingSectionForSongAndPlayerLevel(
    const SongData& song, PlayerLevel /*currentLevel: the chart depends on the song alone*/) {
  ScrollingMotionControlData chart;
  engine::log("Computing motion control list for song " + song.songName);
  engine::log("Song has " + std::to_string(song.sections.size()) + " section(s)");
  bool reportedRange = false;
  bool full = false;

  for (std::size_t i = 0; i < song.sections.size() && !full; ++i) {
    const SongSection& section = song.sections[i];
    const int64_t n = static_cast<int64_t>(section.motionControls.size());
    const int64_t s = section.beatNumberStart;

    if (section.type == SongSection::TYPE_SCRIPTED) {
      engine::log("Scripted section " + std::to_string(i + 1) + " has " + std::to_string(n) +
                  " motion control(s)");
      for (const MotionControl& entry : section.motionControls) {
        // The entry's beat is widened before the addition. Beat 4 in a section that starts on 32
        // lands on 36.
        if (!append(chart, entry, int64_t{entry.beat} + s, reportedRange)) {
          full = true;
          break;
        }
      }
    } else if (section.type == SongSection::TYPE_LOOP) {
      const int64_t loops = section.numberOfLoops;
      engine::log("Adding loop (x" + std::to_string(loops) + ") of " + std::to_string(n) +
                  " motion control(s) - starting @ " + std::to_string(s));
      bool hasMovement = false;  // a loop of rests only adds nothing, however long
      for (const MotionControl& entry : section.motionControls) {
        hasMovement = hasMovement || entry.type != MotionControl::TYPE_NONE;
      }
      // Repeat r starts on s + r * n. With s = 16 and n = 4, the third repeat (r = 2) starts on 24
      // and its last entry (k = 3) lands on 27.
      for (int64_t r = 0; r < loops && hasMovement && !full; ++r) {
        if (!fitsInt32(s + r * n)) {  // every later beat is out of range too
          reportRange(s + r * n, reportedRange);
          break;
        }
        for (int64_t k = 0; k < n; ++k) {
          const MotionControl& entry = section.motionControls[static_cast<std::size_t>(k)];
          if (entry.type == MotionControl::TYPE_NONE)
            continue;  // a rest: takes its beat only
          if (!append(chart, entry, s + r * n + k, reportedRange)) {
            // The break leaves only the innermost loop; the flag is what stops the repeats and the
            // remaining sections.
            full = true;
            break;
          }
        }
      }
    }
    // Any other type ("randomized" included): nothing appended, nothing logged.
  }
  if (full)
    reportFull();
  return chart;
}

}  // namespace game
