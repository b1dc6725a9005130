/*
 * Computes test audio sample by sample from formulas and a seeded generator. For a drum track, one
 * loop walks through time beat by beat, mixes kick, snare and hat hits into a shared buffer and
 * notes each beat's time, so the beats returned are exactly those used to place the sounds. The
 * finished buffer is then moved into a mono clip. Tones, noise and sweeps are returned as plain
 * samples, which the WAV writer can turn into bytes.
 */
#include "tests/engine/rhythm/test_signals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace engine::testsignals {
namespace {

constexpr double TAU = 2 * std::numbers::pi;

// The pitch falls from 150 Hz towards 50 Hz, so the phase is summed step by step; computing it as
// frequency times time would bend the wave wrongly while the pitch moves. Hits add to what is
// already in the buffer and are cut off at its end.
void addKick(std::vector<float>& out, std::size_t at, int rate, float gain) {
  double phase = 0;
  for (int i = 0; i < rate / 4 && at + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    phase += TAU * (50 + 100 * std::exp(-t * 30)) / rate;
    out[at + i] += gain * static_cast<float>(0.9 * std::exp(-t * 12) * std::sin(phase));
  }
}

void addSnare(std::vector<float>& out, std::size_t at, int rate, float gain, std::mt19937& rng) {
  std::uniform_real_distribution<float> u(-1, 1);
  for (int i = 0; i < rate / 5 && at + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double body = 0.3 * std::sin(TAU * 190 * t) * std::exp(-t * 25);
    out[at + i] += gain * static_cast<float>(body + 0.5 * u(rng) * std::exp(-t * 18));
  }
}

// Draws one number per sample from the generator shared with the snare, so changing the length or
// order of hits alters the noise of every later one.
void addHat(std::vector<float>& out, std::size_t at, int rate, float gain, std::mt19937& rng) {
  std::uniform_real_distribution<float> u(-1, 1);
  float previous = 0;
  for (int i = 0; i < rate / 20 && at + i < out.size(); ++i) {
    const float white = u(rng);
    const float high = white - previous;  // first difference: mostly high frequencies
    previous = white;
    out[at + i] += gain * 0.12f * high * static_cast<float>(std::exp(-i * 60.0 / rate));
  }
}

}  // namespace

const std::vector<NamedDrumTrack>& benchmarkDrumTracks() {
  static const std::vector<NamedDrumTrack> all = {
      {"60bpm", {.bpm = 60, .seconds = 40}},
      {"90bpm", {.bpm = 90}},
      {"120bpm", {.bpm = 120}},
      {"137bpm", {.bpm = 137}},
      {"180bpm", {.bpm = 180}},
      {"swing100", {.bpm = 100, .swing = 0.33}},
      {"change120to140", {.bpm = 120, .seconds = 40, .changeAt = 20, .changeBpm = 140}},
      {"quietIntro110", {.bpm = 110, .quietIntro = 8}},
  };
  return all;
}

ClipPtr makeClip(std::vector<float> samples, int sampleRate, std::string name) {
  return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::move(samples));
}

DrumTrack makeDrumTrack(const DrumTrackDef& def) {
  const int rate = def.sampleRate;
  std::vector<float> out(static_cast<std::size_t>(def.seconds * rate), 0.0f);
  std::mt19937 rng(def.seed);
  DrumTrack track;
  double t = 0.25;
  for (int beat = 0; t < def.seconds - 0.3; ++beat) {
    // The tempo is chosen once per beat, so a change waits for the first beat at or after it. With
    // 120 to 140 BPM at 20 s, beats fall at 19.75 and 20.25, and only then does the spacing drop
    // from 0.5 to about 0.429 s.
    const double bpm = def.changeAt > 0 && t >= def.changeAt ? def.changeBpm : def.bpm;
    const double period = 60 / bpm;
    const float gain = t < def.quietIntro ? 0.1f : 1.0f;
    const auto at = static_cast<std::size_t>(t * rate);
    // The quiet intro leaves out the snares but keeps the hats, and its silent beats are still
    // recorded below as beats.
    if (t >= def.quietIntro || beat % 2 == 0)
      (beat % 2 == 0 ? addKick(out, at, rate, gain) : addSnare(out, at, rate, gain, rng));
    addHat(out, at, rate, gain, rng);
    // At 100 BPM with swing 0.33 the off-beat hat comes 0.6 * 0.665 = 0.399 s after the beat,
    // against 0.3 s when straight. A start beyond the buffer writes nothing.
    addHat(out, static_cast<std::size_t>((t + period * (0.5 + def.swing / 2)) * rate), rate,
           gain * 0.7f, rng);
    track.beats.push_back(t);
    t += period;
  }
  track.clip = makeClip(std::move(out), rate, "drums");
  return track;
}

std::vector<float> sine(double hz, double amplitude, double seconds, int sampleRate) {
  std::vector<float> out(static_cast<std::size_t>(seconds * sampleRate));
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>(amplitude * std::sin(TAU * hz * i / sampleRate));
  return out;
}

std::vector<float> noise(double amplitude, double seconds, int sampleRate, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<float> out(static_cast<std::size_t>(seconds * sampleRate));
  for (float& s : out)
    s = static_cast<float>(amplitude) * u(rng);
  return out;
}

std::vector<float> sweep(double fromHz, double toHz, double amplitude, double seconds,
                         int sampleRate) {
  std::vector<float> out(static_cast<std::size_t>(seconds * sampleRate));
  const double k = std::log(toHz / fromHz) / seconds;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    // The phase is the integral of fromHz * exp(k * t). From 100 to 400 Hz in 2 s, k is about
    // 0.693 and the pitch passes 200 Hz after 1 s.
    out[i] = static_cast<float>(amplitude * std::sin(TAU * fromHz * (std::exp(k * t) - 1) / k));
  }
  return out;
}

std::string wavBytes(const std::vector<float>& samples, int sampleRate, int channels) {
  std::string b;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  b += "RIFF";
  // The RIFF size leaves out its own eight-byte header: 4 bytes of "WAVE", 24 of format chunk and
  // 8 of data header make the 36.
  u32(36 + dataBytes);
  b += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(sampleRate));
  u32(static_cast<std::uint32_t>(sampleRate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  b += "data";
  u32(dataBytes);
  // Clamping comes before scaling because 1.5 would become 49151, which does not fit in 16 bits.
  // Full scale is 32767 either way, so -1 gives -32767.
  for (float s : samples)
    u16(static_cast<std::uint16_t>(
        static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
  return b;
}

}  // namespace engine::testsignals
