// Onset curves drawn by hand for the phase tests: pulses at fixed parts of a 100 BPM beat, and
// the grid of beats the tracker would have placed on them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine::rhythm::phasecurves {

constexpr double FRAME_RATE = 44100.0 / 512;
constexpr double SECONDS = 40;
constexpr double PERIOD = 60 * FRAME_RATE / 100;  // frames, 100 BPM
constexpr double FIRST_BEAT = 20;                 // the frame of the first beat

struct Pulses {
  double part;  ///< after each beat, in parts of a beat
  float peak;
  double fromSeconds = 0;
  double untilSeconds = SECONDS;
};

/// Onsets three frames wide every PERIOD frames, SECONDS long.
std::vector<float> curve(std::initializer_list<Pulses> pulses);
/// The frames of the first `beats` beats.
std::vector<std::int64_t> grid(int beats);

}  // namespace engine::rhythm::phasecurves
