// Synthetic audio for the audio and rhythm tests and benchmarks: drum tracks with known beats,
// tones, noise, sweeps, and a WAV writer. Everything is generated; no recorded files.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::testsignals {

struct DrumTrackDef {
  double bpm = 120;
  double seconds = 30;
  double swing = 0;     ///< 0 straight; 0.33 delays the off-beat hi-hat by a third
  double changeAt = 0;  ///< seconds; > 0 switches to changeBpm there
  double changeBpm = 0;
  double quietIntro = 0;  ///< seconds played at -20 dB before the full kit
  int sampleRate = 44100;
  unsigned seed = 1;
};

struct DrumTrack {
  ClipPtr clip;
  std::vector<double> beats;  ///< seconds
};

/// Kick on beats 1 and 3, snare on 2 and 4, hi-hats on the eighths (swung when asked).
DrumTrack makeDrumTrack(const DrumTrackDef& def);

struct NamedDrumTrack {
  const char* name;
  DrumTrackDef def;
};
/// The generated drum tracks of the rhythm benchmark, whose goal a test checks too.
const std::vector<NamedDrumTrack>& benchmarkDrumTracks();
/// Mono clip from samples.
ClipPtr makeClip(std::vector<float> samples, int sampleRate, std::string name = "test");
std::vector<float> sine(double hz, double amplitude, double seconds, int sampleRate);
std::vector<float> noise(double amplitude, double seconds, int sampleRate, unsigned seed);
/// A sine whose frequency rises exponentially from `fromHz` to `toHz`.
std::vector<float> sweep(double fromHz, double toHz, double amplitude, double seconds,
                         int sampleRate);
/// A 16-bit PCM WAV file's bytes (interleaved samples).
std::string wavBytes(const std::vector<float>& samples, int sampleRate, int channels);

}  // namespace engine::testsignals
