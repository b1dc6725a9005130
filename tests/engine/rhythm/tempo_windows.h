// Windows of onset curve drawn by hand for the tempo tracker's tests: hits every so many
// seconds at the analysis' frame rate, and the tempo of a period in frames.
#pragma once

#include <vector>

namespace engine::rhythm::tempowindows {

constexpr double FRAME_RATE = 44100.0 / 512;
/// The seconds of curve the tracker reads per window after the first.
constexpr double WINDOW_SECONDS = 8;

/// Onsets three frames wide, `peak` high, every `spacing` seconds from `start` to the end of `o`.
void addHits(std::vector<float>& o, double start, double spacing, float peak);
/// A silent curve `seconds` long.
std::vector<float> window(double seconds);
/// Beats per minute of a period in frames.
double bpm(double period);

}  // namespace engine::rhythm::tempowindows
