#include "engine/rhythm/backbeat.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/rhythm/tempo_estimator.h"

namespace engine::rhythm {
namespace {

// A hit is the highest point of the snare curve within this half-width, standing STAND_OUT
// times above the curve's mean over LOCAL_HALF_WIDTH_SECONDS each side …
constexpr double HIT_HALF_WIDTH_SECONDS = 0.07;
constexpr double STAND_OUT = 3.0;
constexpr double LOCAL_HALF_WIDTH_SECONDS = 1.0;
// … and reaching this share of the height the strongest tenth of the hits reach: fills, ghost
// notes and the other instruments' attacks in the band fall below it, a backbeat's hits do not.
constexpr double STRONG_SHARE = 0.8;
constexpr double STRONG_QUANTILE = 0.9;
// Fewer strong hits than this in the stretch say nothing.
constexpr int MIN_HITS = 12;
// A hit recurs at a lag when another falls within this share of the lag (or two frames) of it.
constexpr double TOLERANCE = 0.06;
// A backbeat: at least this share of the hits recur two beats on, and at most this share of
// that one beat on.
constexpr double EVERY_OTHER = 0.6;
constexpr double ON_EVERY = 0.25;
// A snare every other beat of a pulse slower than this is a snare once a bar at twice its
// tempo: the backbeat is not looked for there.
constexpr double SLOWEST_BACKBEAT_BPM = 70;

// A band's hits less the kick's: each curve against its own mean over the stretch.
std::vector<float> lessTheKick(std::span<const float> band, std::span<const float> low) {
  const std::size_t n = std::min(band.size(), low.size());
  double bandSum = 0, lowSum = 0;
  for (std::size_t t = 0; t < n; ++t) {
    bandSum += band[t];
    lowSum += low[t];
  }
  const double bandMean = std::max(bandSum / std::max<std::size_t>(n, 1), 1e-9);
  const double lowMean = std::max(lowSum / std::max<std::size_t>(n, 1), 1e-9);
  std::vector<float> s(n);
  for (std::size_t t = 0; t < n; ++t)
    s[t] = static_cast<float>(std::max(0.0, band[t] / bandMean - low[t] / lowMean));
  return s;
}

// The frames of the hits standing out of `s`, each with its height.
void standingHits(const std::vector<float>& s, double frameRate, std::vector<int>& hits,
                  std::vector<float>& heights) {
  const int n = static_cast<int>(s.size());
  const int half = std::max(1, static_cast<int>(HIT_HALF_WIDTH_SECONDS * frameRate));
  const int local = static_cast<int>(LOCAL_HALF_WIDTH_SECONDS * frameRate);
  std::vector<double> prefix(n + 1, 0.0);
  for (int t = 0; t < n; ++t)
    prefix[t + 1] = prefix[t] + s[t];
  for (int t = 0; t < n; ++t) {
    const int lo = std::max(0, t - half), hi = std::min(n - 1, t + half);
    // The first of equal values is the hit.
    if (s[t] <= 0 || *std::max_element(s.begin() + lo, s.begin() + hi + 1) > s[t] ||
        (t > lo && s[t - 1] == s[t]))
      continue;
    const int a = std::max(0, t - local), b = std::min(n, t + local + 1);
    if (s[t] >= STAND_OUT * (prefix[b] - prefix[a]) / (b - a)) {
      hits.push_back(t);
      heights.push_back(s[t]);
    }
  }
}

// The strong hits of the snare curve `s`, in time order.
std::vector<int> strongHits(const std::vector<float>& s, double frameRate) {
  std::vector<int> hits;
  std::vector<float> heights;
  standingHits(s, frameRate, hits, heights);
  if (hits.empty())
    return hits;
  std::vector<float> sorted = heights;
  const auto q =
      sorted.begin() + static_cast<std::ptrdiff_t>(STRONG_QUANTILE * (sorted.size() - 1));
  std::nth_element(sorted.begin(), q, sorted.end());
  const float floor = static_cast<float>(STRONG_SHARE * *q);
  std::vector<int> strong;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (heights[i] >= floor)
      strong.push_back(hits[i]);
  }
  return strong;
}

// The share of the hits (those with room for `lag` after them in `frames`) another follows at
// `lag`.
double recurrence(const std::vector<int>& hits, double lag, int frames) {
  const double tolerance = std::max(2.0, TOLERANCE * lag);
  int with = 0, counted = 0;
  for (int h : hits) {
    if (h + lag + tolerance >= frames)
      break;
    ++counted;
    const auto next = std::lower_bound(hits.begin(), hits.end(),
                                       static_cast<int>(std::ceil(h + lag - tolerance)));
    with += next != hits.end() && *next <= h + lag + tolerance;
  }
  return counted > 0 ? static_cast<double>(with) / counted : 0;
}

// The level among `period`, half and twice it at which the strong hits of `s` recur every other
// beat and not on every beat; 0 for none.
double backbeatOn(const std::vector<float>& s, double period, double frameRate) {
  const std::vector<int> hits = strongHits(s, frameRate);
  if (static_cast<int>(hits.size()) < MIN_HITS)
    return 0;
  const int frames = static_cast<int>(s.size());
  for (double level : {period / 2, period, period * 2}) {
    if (level < frameRate * 60 / MAX_BPM || level > frameRate * 60 / SLOWEST_BACKBEAT_BPM)
      continue;
    const double everyOther = recurrence(hits, 2 * level, frames);
    if (everyOther >= EVERY_OTHER && recurrence(hits, level, frames) <= ON_EVERY * everyOther)
      return level;
  }
  return 0;
}

}  // namespace

double backbeatLevel(const SnareCurves& curves, double period, double frameRate) {
  if (period <= 0 || frameRate <= 0)
    return 0;
  const double fromBand = backbeatOn(lessTheKick(curves.mid, curves.low), period, frameRate);
  if (fromBand > 0 || curves.percussive.empty())
    return fromBand;
  // A pitched part loud in the snare's band can hide its hits there; across the spectrum a
  // snare still rises where a note does not.
  return backbeatOn(lessTheKick(curves.percussive, curves.low), period, frameRate);
}

}  // namespace engine::rhythm
