// Tempo from an onset curve: the strongest periodicity by autocorrelation, refined on its
// multiples, then among its multiples and fractions (×2, ×3, ÷2, ÷3, 3:2) the level whose
// periodicity is strongest once weighed by how readily a listener taps at that tempo (most
// readily near 110 BPM). The level followed so far is held unless the evidence against it is
// clear.
#pragma once

#include <span>
#include <vector>

namespace engine::rhythm {

/// Fastest and slowest tempo the tracker reports, in beats per minute.
constexpr double MIN_BPM = 48;
constexpr double MAX_BPM = 200;

/// The beat period in frames of `onsets` (frames per second `frameRate`), or 0 when the curve
/// has no periodicity. `previousPeriod` (frames, 0 for none) is the level held so far. With
/// `periodicity`, also the curve's autocorrelation coefficient at the strongest period found,
/// -1 → 1 (about 0 for noise, 0.3 and more for a steady beat; 0 without periodicity).
double estimatePeriod(std::span<const float> onsets, double frameRate, double previousPeriod,
                      double* periodicity = nullptr);

/// What estimatePeriod() reads of a curve: its mean lagged products `r` (index = lag in frames),
/// the strongest period refined on its multiples (0 without periodicity) and its coefficient.
struct Periodicity {
  std::vector<float> r;
  double period = 0;
  double coefficient = 0;
};
Periodicity measurePeriodicity(std::span<const float> onsets, double frameRate);

/// The strongest period of `r` between the slowest and fastest tempo, refined on its multiples;
/// 0 when `r` has no positive peak there.
double strongestPeriod(const std::vector<float>& r, double frameRate);

/// How readily a listener taps each tempo: a log-Gaussian around `preferredBpm` whose spread,
/// in octaves, may differ below and above it; and how much the level followed is favoured (a
/// level near it counts as if its periodicity were `holdGain` times stronger).
struct LevelPreference {
  double preferredBpm = 110;
  // Slow levels lose more readily than fast ones, so 70–90 BPM music with busy hi-hats keeps
  // its beat while 150–190 BPM rock keeps its own.
  double spreadBelow = 0.72;
  double spreadAbove = 1.47;
  // A passing weak bar does not flip the level followed.
  double holdGain = 1.4;
};

/// Among the multiples and fractions of `period` (frames) up to three times and a third of it,
/// the beat a listener most readily taps, judged on `r`; `previousPeriod` (0 for none) is the level
/// followed so far.
double chooseLevel(const std::vector<float>& r, double period, double frameRate,
                   double previousPeriod, const LevelPreference& preference = {});

/// Whether the pulses 3:2 across `period` (half as fast again, and that pulse's octave below)
/// both line up with the multiples of their period in `r` over a few bars at least as well as
/// `period` does: `period` is then a cross-rhythm, not the beat.
bool crossesMetre(const std::vector<float>& r, double period, double frameRate);

/// Where crossesMetre(), the pulse half as fast again (or, where that is faster than MAX_BPM,
/// its octave below); `period` otherwise.
double crossMetreLevel(const std::vector<float>& r, double period, double frameRate);

/// The lag (frames) of the peak of `r` within [lo, hi], refined between frames by a parabola;
/// 0 when the range holds no lag of `r`.
double peakLag(const std::vector<float>& r, int lo, int hi);

/// The strongest mean lagged product of `r` within three frames of `lag`; 0 outside `r`.
float periodicityAt(const std::vector<float>& r, double lag);

/// The mean of periodicityAt() over the multiples of `lag` up to `span` frames (at least `lag`
/// itself), negatives counted as 0.
float gridPeriodicity(const std::vector<float>& r, double lag, double span);

}  // namespace engine::rhythm
