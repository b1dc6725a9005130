#include "engine/rhythm/feature_extractor.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/rhythm/wide_vectors.h"

namespace engine::rhythm {
namespace {

// Log compression of band magnitudes measured against the music's recent level (its running
// peak of mean band magnitude): the curve's knee follows the level, so a quiet passage gives
// the same onsets as a loud one, while soft hits stay below hard ones. One level for all bands
// keeps their balance: whitening each band apart would lift off-beat hi-hats to the kick's
// strength and double the tempo.
constexpr float LOG_GAIN = 25.0f;
// The accent curve's knee sits near twice the music's level: below it the curve is nearly
// linear in magnitude, so a ghost note rises far less than the hit it decorates.
constexpr float ACCENT_LOG_GAIN = 0.5f;
constexpr float LEVEL_FLOOR = 1e-4f;  // silence stays silence
constexpr double LEVEL_HALF_LIFE_SECONDS = 3;
// The clip's mono mix at `frame`, read in place (the hot loops read every sample).
inline float mono(const float* samples, int channels, std::int64_t frame) {
  const float* s = samples + frame * channels;
  return channels == 1 ? s[0] : 0.5f * (s[0] + s[1]);
}

// `count` mono samples times the window.
WIDE_VECTORS void applyWindow(const float* __restrict samples, const float* __restrict window,
                              std::int64_t count, float* __restrict frame) {
  for (std::int64_t i = 0; i < count; ++i)
    frame[i] = samples[i] * window[i];
}

// The mono mix of clip frames [first, last) into `out`.
WIDE_VECTORS void mixToMono(const float* __restrict samples, int channels, std::int64_t first,
                            std::int64_t last, float* __restrict out) {
  for (std::int64_t n = first; n < last; ++n)
    out[n - first] = mono(samples, channels, n);
}

// Hops of the mono mix made ahead of the frame that needs them, so the buffer is refilled (its
// kept part moved to the front) only every so many frames.
constexpr int MONO_AHEAD_HOPS = 16;

constexpr double LOWEST_BAND_HZ = 40;
constexpr double HIGHEST_BAND_HZ = 16000;
// The bands whose lower edge lies here make the mid accent curve: the snare's body and the
// kick's click, above the bass notes and below the hi-hats.
constexpr double MID_ACCENT_LOW_HZ = 160;
constexpr double MID_ACCENT_HIGH_HZ = 660;
// The bands from here up make the high accent curve: the hi-hats.
constexpr double HIGH_ACCENT_LOW_HZ = 2600;

}  // namespace

FeatureExtractor::FeatureExtractor(const AudioClip& clip)
    : clip_(clip),
      fftSize_(clip.sampleRate() > 32000 ? 2048 : 1024),
      hop_(fftSize_ / 4),
      frameCount_(clip.frameCount() / hop_ + 1),
      fft_(fftSize_) {
  levelDecay_ =
      static_cast<float>(std::exp2(-hop_ / (LEVEL_HALF_LIFE_SECONDS * clip.sampleRate())));
  window_.resize(fftSize_);
  double sumSquares = 0;
  for (int i = 0; i < fftSize_; ++i) {
    window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / fftSize_));
    sumSquares += window_[i] * window_[i];
  }
  bandScale_ = static_cast<float>(2.0 / (fftSize_ * sumSquares));
  frame_.resize(fftSize_);
  bands_.reserve(static_cast<std::size_t>(frameCount_) * FREQUENCY_BANDS);
  for (auto* curve :
       {&flux_, &accentFlux_, &midAccentFlux_, &highAccentFlux_, &lowAccentFlux_, &percussiveFlux_})
    curve->reserve(static_cast<std::size_t>(frameCount_));
  layoutBands();
}

// Each band takes the share of every bin's width that falls inside it, so bands narrower than a
// bin (the lowest ones) still see the energy there. A band's bins are always a run.
void FeatureExtractor::layoutBands() {
  const double binHz = static_cast<double>(clip_.sampleRate()) / fftSize_;
  const double top = std::min(HIGHEST_BAND_HZ, 0.45 * clip_.sampleRate());
  const int bins = fftSize_ / 2;
  bandLayout_.clear();
  bandWeights_.clear();
  for (int b = 0; b < FREQUENCY_BANDS; ++b) {
    const double lo = LOWEST_BAND_HZ * std::pow(top / LOWEST_BAND_HZ, b / double(FREQUENCY_BANDS));
    const double hi =
        LOWEST_BAND_HZ * std::pow(top / LOWEST_BAND_HZ, (b + 1) / double(FREQUENCY_BANDS));
    if (lo < MID_ACCENT_LOW_HZ)
      midFirst_ = b + 1;
    if (lo < MID_ACCENT_HIGH_HZ)
      midEnd_ = b + 1;
    if (lo < HIGH_ACCENT_LOW_HZ)
      highFirst_ = b + 1;
    Band band{0, 0, static_cast<int>(bandWeights_.size())};
    for (int k = std::max(1, int(lo / binHz) - 1); k <= std::min(bins, int(hi / binHz) + 1); ++k) {
      const double overlap = std::min(hi, (k + 0.5) * binHz) - std::max(lo, (k - 0.5) * binHz);
      if (overlap <= 0)
        continue;
      if (band.count == 0)
        band.first = k;
      assert(k == band.first + band.count);
      ++band.count;
      bandWeights_.push_back(static_cast<float>(overlap / binHz));
    }
    bandLayout_.push_back(band);
  }
}

void FeatureExtractor::computeUntil(std::int64_t frame) {
  frame = std::min(frame, frameCount_);
  for (std::int64_t t = computed(); t < frame; ++t)
    computeFrame(t);
}

// The mono mix of frame t's samples times the window, zero where the frame overhangs the clip.
void FeatureExtractor::windowFrame(std::int64_t t) {
  const std::int64_t start = t * hop_ - fftSize_ / 2;
  const std::int64_t total = clip_.frameCount();
  const std::int64_t first = std::clamp<std::int64_t>(-start, 0, fftSize_);
  const std::int64_t last = std::clamp<std::int64_t>(total - start, first, fftSize_);
  std::fill(frame_.begin(), frame_.begin() + first, 0.0f);
  std::fill(frame_.begin() + last, frame_.end(), 0.0f);
  float* frame = frame_.data() + first;
  const float* window = window_.data() + first;
  const float* samples = clip_.channels() == 1 ? clip_.samples().data() + start + first
                                               : monoMix(start + first, start + last);
  applyWindow(samples, window, last - first, frame);
}

// The mono mix of clip frames [first, last), mixed once and kept: four overlapping frames read
// each sample. Frames come in order, so the buffer only ever drops its front.
const float* FeatureExtractor::monoMix(std::int64_t first, std::int64_t last) {
  const std::int64_t end = monoStart_ + static_cast<std::int64_t>(mono_.size());
  if (first < monoStart_ || first > end) {
    mono_.clear();
    monoStart_ = first;
  } else if (last > end) {
    mono_.erase(mono_.begin(), mono_.begin() + (first - monoStart_));
    monoStart_ = first;
  }
  const std::int64_t have = monoStart_ + static_cast<std::int64_t>(mono_.size());
  if (last > have) {
    const std::int64_t until = std::min(clip_.frameCount(), last + MONO_AHEAD_HOPS * hop_);
    const std::size_t kept = mono_.size();
    mono_.resize(kept + static_cast<std::size_t>(until - have));
    mixToMono(clip_.samples().data(), clip_.channels(), have, until, mono_.data() + kept);
  }
  return mono_.data() + (first - monoStart_);
}

// Four partial sums keep the adder busy; the sum's rounding is the only thing they change.
float FeatureExtractor::bandPower(const Band& band) const {
  const float* p = power_.data() + band.first;
  const float* w = bandWeights_.data() + band.weightStart;
  float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int j = 0;
  for (; j + 4 <= band.count; j += 4) {
    s0 += w[j] * p[j];
    s1 += w[j + 1] * p[j + 1];
    s2 += w[j + 2] * p[j + 2];
    s3 += w[j + 3] * p[j + 3];
  }
  for (; j < band.count; ++j)
    s0 += w[j] * p[j];
  return (s0 + s1) + (s2 + s3);
}

void FeatureExtractor::computeFrame(std::int64_t t) {
  windowFrame(t);
  fft_.power(frame_.data(), power_);

  bands_.resize(bands_.size() + FREQUENCY_BANDS);
  float* bands = &bands_[bands_.size() - FREQUENCY_BANDS];
  for (int b = 0; b < FREQUENCY_BANDS; ++b)
    bands[b] = 10.0f * std::sqrt(bandScale_ * bandPower(bandLayout_[b]));

  // Flux over log-spaced bands gives each octave the same say, so a broadband hi-hat does not
  // outweigh the kick and snare that carry the beat.
  float mean = 0;
  for (int b = 0; b < FREQUENCY_BANDS; ++b)
    mean += bands[b];
  mean /= FREQUENCY_BANDS;
  level_ = std::max({mean, level_ * levelDecay_, LEVEL_FLOOR});
  const float gain = LOG_GAIN / level_;
  const float accentGain = ACCENT_LOG_GAIN / level_;
  log_.resize(FREQUENCY_BANDS);
  accentLog_.resize(FREQUENCY_BANDS);
  rise_.assign(FREQUENCY_BANDS, 0.0f);
  float flux = 0, accent = 0, lowAccent = 0, midAccent = 0, highAccent = 0;
  int rising = 0;
  for (int b = 0; b < FREQUENCY_BANDS; ++b) {
    log_[b] = std::log1p(gain * bands[b]);
    accentLog_[b] = std::log1p(accentGain * bands[b]);
    if (previousLog_.empty())
      continue;
    rise_[b] = std::max(0.0f, log_[b] - previousLog_[b]);
    flux += rise_[b];
    rising += rise_[b] > 0;
    const float rise = std::max(0.0f, accentLog_[b] - previousAccentLog_[b]);
    accent += rise;
    if (b < midFirst_)
      lowAccent += rise;
    if (b >= midFirst_ && b < midEnd_)
      midAccent += rise;
    if (b >= highFirst_)
      highAccent += rise;
  }
  std::swap(log_, previousLog_);
  std::swap(accentLog_, previousAccentLog_);
  flux_.push_back(flux);
  accentFlux_.push_back(accent);
  midAccentFlux_.push_back(midAccent);
  highAccentFlux_.push_back(highAccent);
  lowAccentFlux_.push_back(lowAccent);
  // With half the bands or more not rising the median is 0, as it is in most frames.
  const auto median = rise_.begin() + FREQUENCY_BANDS / 2;
  if (rising > FREQUENCY_BANDS / 2)
    std::nth_element(rise_.begin(), median, rise_.end());
  percussiveFlux_.push_back(rising > FREQUENCY_BANDS / 2 ? *median : 0.0f);
}

float FeatureExtractor::volume(std::int64_t first, std::int64_t last) const {
  last = std::min(last, clip_.frameCount());
  if (last <= first)
    return 0;
  const float* samples = clip_.samples().data();
  const int channels = clip_.channels();
  // Four partial sums, as in bandPower().
  double sums[4] = {0, 0, 0, 0};
  std::int64_t n = first;
  for (; n + 4 <= last; n += 4) {
    for (int j = 0; j < 4; ++j) {
      const float s = mono(samples, channels, n + j);
      sums[j] += s * s;
    }
  }
  for (; n < last; ++n) {
    const float s = mono(samples, channels, n);
    sums[0] += s * s;
  }
  const double sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
  return static_cast<float>(10.0 * std::sqrt(sum / static_cast<double>(last - first)));
}

}  // namespace engine::rhythm
