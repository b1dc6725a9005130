// The block measure applied to a shipped song: its score gives the tempo, meter and bars, its
// rendered audio the sound.
#pragma once

#include <string>

namespace song_blocks {

/// At least this share of a song's blocks must have no near-copy.
inline constexpr double LEAST_DISTINCT_SHARE = 0.6;

struct SongRepetition {
  int blocks = 0;
  int distinct = 0;   ///< blocks without a near-copy
  std::string error;  ///< empty when measured
  /// Pairs of near-copies by block number from 0, as "3=7 4=9".
  std::string copies;
  double share() const { return blocks > 0 ? static_cast<double>(distinct) / blocks : 0.0; }
};

/// Measures song `id` of an asset root: `<root>/scores/<id>.json` and the audio its song file
/// `<root>/Songs/<id>.json` names. A file that is missing or does not read gives `error`.
SongRepetition measureSong(const std::string& assetRoot, const std::string& id);

}  // namespace song_blocks
