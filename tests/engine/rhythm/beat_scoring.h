// Beat-tracking scores shared by the rhythm tests, the benchmark and the scoring tool:
// F-measure within a tolerance window, and the tempo level and phase of detected beats
// against the reference. Pure functions, portable to the web build.
#pragma once

#include <vector>

namespace engine::beatscore {

/// Matching window of every score, seconds either side of a reference beat.
constexpr double TOLERANCE = 0.07;

/// F-measure of `detected` against `reference` (seconds, ascending), each reference beat
/// matched once within ±`tolerance` seconds.
double fMeasure(const std::vector<double>& reference, const std::vector<double>& detected,
                double tolerance = TOLERANCE);
/// Mean signed offset of matched beats (detected − reference), seconds.
double meanOffset(const std::vector<double>& reference, const std::vector<double>& detected,
                  double tolerance = TOLERANCE);

/// The tempo level of `detected` against `reference`: the median, over detected intervals
/// inside the reference's span, of the reference period there over the detected interval
/// (1 the same level, 2 twice as fast, 0.5 half as fast). 0 when nothing overlaps.
double tempoRatio(const std::vector<double>& reference, const std::vector<double>& detected);

/// Where detected beats sit between reference beats, as a fraction of the beat (0 on the
/// beat, 0.5 on the off-beat, 0.67 two thirds late): the circular mean of each detected
/// beat's position in its reference interval. Meaningful when tempoRatio() is about 1.
double meanPhase(const std::vector<double>& reference, const std::vector<double>& detected);

}  // namespace engine::beatscore
