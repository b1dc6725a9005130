// Tempo from an onset curve: the strongest periodicity by autocorrelation, refined on its
// multiples, then the metrical level whose beats are strong and whose half-beats are clearly
// weaker (the pulse a listener taps), kept near the previous estimate once there is one.
#pragma once

#include <span>

namespace engine::rhythm {

/// Fastest and slowest tempo the tracker reports, in beats per minute.
constexpr double MIN_BPM = 48;
constexpr double MAX_BPM = 200;

/// The beat period in frames of `onsets` (frames per second `frameRate`), or 0 when the curve
/// has no periodicity. `previousPeriod` (frames, 0 for none) keeps the metrical level steady.
double estimatePeriod(std::span<const float> onsets, double frameRate, double previousPeriod);

}  // namespace engine::rhythm
