// PhaseHold: keeps the beat's phase when the tracker's chain jumps off its grid onto a pile of
// syncopations (slap bass, clavs and ghost notes on the sixteenth before each beat), unless
// the hi-hats' accents moved with it: a groove's accented hats keep to its beats and
// half-beats. The grid held goes on from the hi-hats' own hits, commit by commit. BeatTracker asks
// it once per commit, before PhaseCheck.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine::rhythm {

class PhaseHold {
 public:
  /// Mean distance (part of a beat) of the placed beats from the grid held so far that counts
  /// as a jump off it.
  static constexpr double JUMP = 0.15;

  /// The grid held so far continued after `lastBeat` (the last beat committed) up to frame
  /// `end`, each beat on the highest of `o` (one value per frame from `from`) within a frame,
  /// when the beats `placed` on `o` have jumped off it; empty when they have not. `period` in
  /// frames.
  std::vector<std::int64_t> heldGrid(const std::vector<float>& o, std::int64_t from,
                                     std::int64_t end, std::int64_t lastBeat, double period,
                                     const std::vector<std::int64_t>& placed);

  /// After heldGrid() answered `held`: whether to keep it, because the hi-hat accents `high`
  /// (one value per frame from `from`) on it stand well above those on `placed`; the grid held
  /// then goes on from the hi-hats' hit nearest its first beat. When not, the grid follows the
  /// jump from the next commit on.
  bool keep(const std::vector<float>& high, std::int64_t from,
            const std::vector<std::int64_t>& placed, const std::vector<std::int64_t>& held);

 private:
  std::optional<std::int64_t> anchor_;  // a beat of the grid held; none: the last committed
};

}  // namespace engine::rhythm
