#include "engine/rhythm/tempo_estimator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::rhythm {
namespace {

// A level is the beat when its half-beat positions are this much weaker than its beats.
constexpr float HALF_BEAT_RATIO = 0.45f;

std::vector<float> autocorrelation(std::span<const float> o, int maxLag) {
  std::vector<float> r(maxLag + 1, 0.0f);
  const int n = static_cast<int>(o.size());
  for (int lag = 1; lag <= maxLag && lag < n; ++lag) {
    double sum = 0;
    for (int t = lag; t < n; ++t)
      sum += o[t] * o[t - lag];
    r[lag] = static_cast<float>(sum / (n - lag));
  }
  return r;
}

// The peak of `r` within [lo, hi], refined between frames by a parabola.
double peakLag(const std::vector<float>& r, int lo, int hi) {
  lo = std::max(lo, 1);
  hi = std::min(hi, static_cast<int>(r.size()) - 2);
  if (lo > hi)
    return 0;
  int best = lo;
  for (int lag = lo; lag <= hi; ++lag) {
    if (r[lag] > r[best])
      best = lag;
  }
  const double a = r[best - 1], b = r[best], c = r[best + 1];
  const double denom = a - 2 * b + c;
  const double shift = denom < 0 ? std::clamp(0.5 * (a - c) / denom, -0.5, 0.5) : 0.0;
  return best + shift;
}

float peakNear(std::span<const float> o, double at) {
  const int centre = static_cast<int>(std::lround(at));
  float best = 0;
  for (int t = centre - 2; t <= centre + 2; ++t) {
    if (t >= 0 && t < static_cast<int>(o.size()))
      best = std::max(best, o[t]);
  }
  return best;
}

// Mean onset strength on the best-aligned grid of `period`, and halfway between its points.
void gridStrength(std::span<const float> o, double period, float& beats, float& halves) {
  beats = 0;
  halves = 0;
  const int phases = static_cast<int>(period);
  for (int phase = 0; phase < phases; ++phase) {
    double onBeat = 0, offBeat = 0;
    int count = 0;
    for (double t = phase; t < static_cast<double>(o.size()); t += period, ++count) {
      onBeat += peakNear(o, t);
      offBeat += peakNear(o, t + period / 2);
    }
    if (count > 0 && onBeat / count > beats) {
      beats = static_cast<float>(onBeat / count);
      halves = static_cast<float>(offBeat / count);
    }
  }
}

double chooseLevel(std::span<const float> o, double period, double minPeriod, double maxPeriod,
                   double previousPeriod) {
  std::vector<double> candidates;
  for (double factor : {4.0, 2.0, 1.0, 0.5, 0.25}) {
    const double c = period * factor;
    if (c >= minPeriod && c <= maxPeriod)
      candidates.push_back(c);
  }
  if (candidates.empty())
    return period;
  if (previousPeriod > 0) {
    auto distance = [&](double c) { return std::abs(std::log(c / previousPeriod)); };
    return *std::min_element(candidates.begin(), candidates.end(),
                             [&](double a, double b) { return distance(a) < distance(b); });
  }
  for (double c : candidates) {  // slowest first
    float beats = 0, halves = 0;
    gridStrength(o, c, beats, halves);
    if (beats > 0 && halves < HALF_BEAT_RATIO * beats)
      return c;
  }
  return candidates.back();
}

}  // namespace

double estimatePeriod(std::span<const float> o, double frameRate, double previousPeriod) {
  const double minPeriod = frameRate * 60 / MAX_BPM;
  const double maxPeriod = frameRate * 60 / MIN_BPM;
  const int maxLag = static_cast<int>(std::min<double>(4 * maxPeriod + 3, o.size() / 2.0));
  const std::vector<float> r = autocorrelation(o, maxLag);
  const double lag = peakLag(r, static_cast<int>(minPeriod), static_cast<int>(maxPeriod) + 1);
  if (lag <= 0 || r[static_cast<int>(std::lround(lag))] <= 0)
    return 0;
  // The multiples of the period pin it down more finely than one lag can.
  double sum = lag;
  int weight = 1;
  for (int k = 2; k <= 4; ++k) {
    const int centre = static_cast<int>(std::lround(k * lag));
    if (centre + 3 >= static_cast<int>(r.size()))
      break;
    sum += peakLag(r, centre - 2, centre + 2);
    weight += k;
  }
  return chooseLevel(o, sum / weight, minPeriod, maxPeriod, previousPeriod);
}

}  // namespace engine::rhythm
