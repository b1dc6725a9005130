// Building blocks of the synthesiser: oscillators, filters, envelopes, noise, and the
// effects that work on whole buffers (delay, reverb, limiter). Everything is deterministic:
// the noise comes from a seeded generator, never from the clock.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace compose {

inline constexpr int SAMPLE_RATE = 44100;
inline constexpr double PI = 3.14159265358979323846;

/// Two channels of float samples, same length.
struct Stereo {
  std::vector<float> left;
  std::vector<float> right;
  explicit Stereo(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
  std::size_t frames() const { return left.size(); }
  void resize(std::size_t frames);
  void clear();
};

/// FNV-1a hash of a text: a seed that does not depend on the standard library.
uint32_t hashText(std::string_view text);

/// xorshift noise: the same seed gives the same samples on every run.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
  /// A sample in [-1, 1).
  float next();
  /// A value in [0, 1).
  float uniform() { return 0.5f * (next() + 1.0f); }

 private:
  uint32_t state_;
};

/// Band-limited sawtooth, square and triangle by PolyBLEP; phase in [0, 1).
class Oscillator {
 public:
  enum class Wave { SINE, SAW, SQUARE, TRIANGLE };
  Oscillator(Wave wave, double startPhase) : wave_(wave), phase_(startPhase) {}
  /// One sample at frequency `hz`.
  float next(double hz);

 private:
  Wave wave_;
  double phase_;
};

/// Zero-delay-feedback state-variable filter (Zavalishin's topology): stable under fast
/// cutoff sweeps, which the filter envelopes rely on.
class StateVariableFilter {
 public:
  enum class Mode { LOW_PASS, HIGH_PASS, BAND_PASS };
  explicit StateVariableFilter(Mode mode) : mode_(mode) {}
  /// Cutoff in Hz (clamped below Nyquist); resonance 0 (none) to 1 (near self-oscillation).
  void set(double cutoffHz, double resonance);
  float process(float input);

 private:
  Mode mode_;
  double g_ = 0.1, k_ = 1.4, a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};

/// Biquad in direct form I, for fixed equalisers and the loudness meter's weighting.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double process(double x);
  static Biquad highPass(double hz, double q);
  static Biquad lowPass(double hz, double q);
  /// A bell of `gainDb` around `hz`.
  static Biquad peaking(double hz, double q, double gainDb);
};

/// Attack-decay-sustain-release in seconds; `value(t, noteLength)` for a note held that long.
struct Envelope {
  double attack = 0.005;
  double decay = 0.2;
  double sustain = 1.0;
  double release = 0.05;
  double value(double t, double noteLength) const;
  /// How long the note sounds, release included.
  double tail(double noteLength) const { return noteLength + release; }
};

/// Stereo feedback delay whose repeats alternate between the sides and darken.
void pingPongDelay(Stereo& buffer, double delaySeconds, double feedback, double damping);

/// A stereo room (parallel combs into allpasses, after the public-domain "Freeverb" design).
/// Adds the wet signal of `send` (mono) into `out`.
void addReverb(const std::vector<float>& send, Stereo& out, double roomSize, double damping,
               double wet);

/// Loudness in LUFS, gated as for integrated programme loudness (K-weighting, 400 ms blocks).
double integratedLoudness(const Stereo& buffer);

/// Where a phone's small speaker stops giving much: below this its output falls away.
inline constexpr double SPEAKER_HIGH_PASS_HZ = 300.0;

/// Integrated loudness (LUFS) through a second-order high-pass at SPEAKER_HIGH_PASS_HZ: a
/// rough idea of how loud a mix stays on a phone's speaker (pink noise loses about 1 LU).
double speakerLoudness(const Stereo& buffer);

/// Highest absolute sample of either channel, and an estimate of the peak between samples.
double samplePeak(const Stereo& buffer);
double truePeakEstimate(const Stereo& buffer);

/// Look-ahead brickwall limiter: no sample (and, by 4x interpolation, no point between
/// samples) exceeds `ceiling` (linear); gain recovers with `releaseSeconds`.
void limit(Stereo& buffer, double ceiling, double releaseSeconds);

}  // namespace compose
