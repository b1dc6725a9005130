// Tempo from an onset curve: the strongest periodicity by autocorrelation, refined on its
// multiples, then among its multiples and fractions (×2, ×3, ÷2, ÷3, …) the level whose
// periodicity is strongest once weighed by how readily a listener taps at that tempo (most
// readily near 110 BPM). The level followed so far is held unless the evidence against it is
// clear.
#pragma once

#include <span>

namespace engine::rhythm {

/// Fastest and slowest tempo the tracker reports, in beats per minute.
constexpr double MIN_BPM = 48;
constexpr double MAX_BPM = 200;

/// The beat period in frames of `onsets` (frames per second `frameRate`), or 0 when the curve
/// has no periodicity. `previousPeriod` (frames, 0 for none) is the level held so far. With
/// `periodicity`, also the curve's autocorrelation coefficient at the strongest period found,
/// -1 → 1 (about 0 for noise, 0.3 and more for a steady beat; 0 without periodicity).
double estimatePeriod(std::span<const float> onsets, double frameRate, double previousPeriod,
                      double* periodicity = nullptr);

}  // namespace engine::rhythm
