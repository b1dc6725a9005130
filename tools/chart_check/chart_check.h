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
  int upsWithLongRun = 0;  ///< upward moves followed by their whole long run (8 beats or more)
  bool ok() const { return errors.empty(); }
  /// Every movement over the chart's span, per minute.
  double movesPerMinute() const;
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

/// One song's place on the difficulty ladder.
struct SongDifficulty {
  std::string id;
  int tier = 1;          ///< 1-based
  bool isShort = false;  ///< its tier's short song, which must stay the tier's gentlest
  double movesPerMinute = 0.0;
  int upsWithLongRun = 0;
};

/// The catalogue's difficulty, tier by tier.
struct Ladder {
  std::vector<double> medians;  ///< moves per minute, one per tier present
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
  /// "tier 1 48.6/min, tier 2 ..." with the rise from each tier to the next.
  std::string summary() const;
};

/// Each tier's median moves per minute is at least 15 % above the tier before's, no song is
/// denser than the median of the tier above, a short song is the gentlest of its tier, and
/// every song of the top tier (4) has at least six upward moves with their long runs.
Ladder checkLadder(const std::vector<SongDifficulty>& songs);

/// Length of an OGG Vorbis file in seconds, from its last page; throws naming the file when
/// it is not one.
double oggSeconds(const std::string& path);

}  // namespace chart_check
