// Checks of a song file against what the game's scheduler and the song's tier need, and a
// summary of its difficulty. Used by the chart_check program and its tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/songs/song_data.h"

namespace chart_check {

struct Report {
  std::vector<std::string> errors;         ///< empty when the song passes
  std::map<std::string, int> movesByType;  ///< movement entries (no "finish")
  double chartMinutes = 0.0;               ///< from the first entry to the finish
  bool ok() const { return errors.empty(); }
  /// "poum 41.2/min, tchic 12.0/min, ..." over the chart's span.
  std::string summary() const;
};

/// Checks the chart the game builds from `song`: beats never decrease, at most two entries
/// share a beat (the second half a beat or more later), the first entry can be shown by the
/// look-ahead and has room for the countdown, the last entry and only it is "finish", every
/// movement is one of `allowedMoves` (one a beat at most when `onePerBeat`), the last section
/// lies inside the chart, and the finish comes before the music ends (`audioSeconds`).
Report checkSong(const game::SongData& song, const std::vector<std::string>& allowedMoves,
                 bool onePerBeat, double audioSeconds);

/// Length of an OGG Vorbis file in seconds, from its last page; throws naming the file when
/// it is not one.
double oggSeconds(const std::string& path);

}  // namespace chart_check
