/*
 * Draws onset curves by adding hits into a zeroed buffer, and converts periods in frames to tempo.
 */
#include "tests/engine/rhythm/tempo_windows.h"

#include <cmath>
#include <cstddef>

namespace engine::rhythm::tempowindows {

void addHits(std::vector<float>& o, double start, double spacing, float peak) {
  for (double at = start; at * FRAME_RATE + 2 < static_cast<double>(o.size()); at += spacing) {
    // The shift by one leaves index 0 for the rising half of a hit at time 0.
    const auto t = static_cast<std::size_t>(std::lround(at * FRAME_RATE)) + 1;
    o[t - 1] += 0.5f * peak;
    o[t] += peak;
    o[t + 1] += 0.5f * peak;
  }
}

std::vector<float> window(double seconds) {
  return std::vector<float>(static_cast<std::size_t>(seconds * FRAME_RATE) + 2, 0.0f);
}

// About 43.07 frames per beat gives 120.
double bpm(double period) {
  return 60 * FRAME_RATE / period;
}

}  // namespace engine::rhythm::tempowindows
