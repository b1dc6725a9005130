// The backbeat from the snare's strongest hits: a listener taps the level at which the snare
// lands on every other beat, with the kick between, not the level of an even stream of hi-hats
// that may run twice as fast. Read on the opening stretch the first tempo level is chosen on.
#pragma once

#include <span>

namespace engine::rhythm {

/// The accent curves of the stretch read, frame for frame with its onset curve: 160–660 Hz (the
/// snare's body) and below 160 Hz (the kick and bass, kept out of the snare's hits); and the
/// percussive curve (the median band's rise; empty for none), where a snare the band's pitched
/// notes hide still shows.
struct SnareCurves {
  std::span<const float> mid;
  std::span<const float> low;
  std::span<const float> percussive = {};
};

/// The beat period (frames) at which the strong snare hits of `curves` recur every other beat
/// and not on every beat, among `period`, half and twice it; 0 when no sparse, regular train of
/// hits says so clearly, in the snare's band or else in the percussive curve.
double backbeatLevel(const SnareCurves& curves, double period, double frameRate);

}  // namespace engine::rhythm
