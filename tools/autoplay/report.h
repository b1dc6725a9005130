// The lines autoplay prints: one per song, one per round, and the closing summary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/autoplay/autoplay.h"

namespace game::autoplay {

/// "FirstFlick: 3 hearts, accuracy 100.0 %, perfect 40 good 0 missed 0 inverted 0 forgiven 0,
/// continues 0, 3120 frames p50 0.21 ms p95 ... max ..., 52.0 s of play", then a FAULT line
/// per fault.
std::string formatSong(const SongReport& report);

/// The memory figures of a soak: resident bytes after each round (after each song when there
/// is one round).
struct MemoryCheck {
  std::vector<std::int64_t> samples;
  double tolerance = 0.05;
  /// The last sample's growth over the first, as a share (0.01: 1 %); 0 with under two.
  double growth() const;
  bool withinTolerance() const { return growth() <= tolerance; }
};

/// The closing line: songs played, faults, and the memory of the first and last round.
std::string formatSummary(int songs, int faults, int rounds,
                          const std::optional<MemoryCheck>& memory);

}  // namespace game::autoplay
