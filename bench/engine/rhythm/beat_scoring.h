// Beat-tracking scores for the benchmark: F-measure with a tolerance window, and the reference
// tracker (Debian's aubiotrack, run as a separate program on a WAV file; never linked).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine::bench {

/// F-measure of `detected` against `reference` (seconds), each reference beat matched once
/// within ±`tolerance` seconds.
double fMeasure(const std::vector<double>& reference, const std::vector<double>& detected,
                double tolerance = 0.07);
/// Mean signed offset of matched beats (detected − reference), seconds.
double meanOffset(const std::vector<double>& reference, const std::vector<double>& detected,
                  double tolerance = 0.07);
/// Beats found by `aubiotrack` on the WAV file, or nothing when it is not installed.
std::optional<std::vector<double>> aubioBeats(const std::string& wavPath);

}  // namespace engine::bench
