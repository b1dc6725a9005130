#include "engine/rhythm/tempo_estimator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::rhythm {
namespace {

// The level followed so far is held when within HOLD_LOG_RATIO of the previous period.
constexpr double HOLD_LOG_RATIO = 0.1;
// The strongest period's multiples and fractions tried as the beat.
constexpr double FACTORS[] = {0.25, 1 / 3.0, 0.5, 2 / 3.0, 1.0, 1.5, 2.0, 3.0, 4.0};

// Lags in the inner loop, so it runs over contiguous sums and vectorises; each lag still adds
// its products in time order.
std::vector<float> autocorrelation(std::span<const float> o, int maxLag) {
  const int n = static_cast<int>(o.size());
  std::vector<double> sums(maxLag + 1, 0.0);
  for (int t = 1; t < n; ++t) {
    const float x = o[t];
    const float* before = o.data() + t;
    const int top = std::min(maxLag, t);
    for (int lag = 1; lag <= top; ++lag)
      sums[lag] += x * before[-lag];
  }
  std::vector<float> r(maxLag + 1, 0.0f);
  for (int lag = 1; lag <= maxLag && lag < n; ++lag)
    r[lag] = static_cast<float>(sums[lag] / (n - lag));
  return r;
}

}  // namespace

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

float periodicityAt(const std::vector<float>& r, double lag) {
  const int i = static_cast<int>(std::lround(lag));
  if (i < 2 || i + 2 >= static_cast<int>(r.size()))
    return 0;
  return std::max({r[i - 1], r[i], r[i + 1]});
}

// The level with the strongest periodicity once weighed by how readily a listener taps at its
// tempo.
double chooseLevel(const std::vector<float>& r, double period, double frameRate,
                   double previousPeriod, const LevelPreference& preference) {
  const double minPeriod = frameRate * 60 / MAX_BPM;
  const double maxPeriod = frameRate * 60 / MIN_BPM;
  double best = period, bestScore = -1e30;
  for (double factor : FACTORS) {
    const double c = period * factor;
    const float strength = periodicityAt(r, c);
    if (c < minPeriod || c > maxPeriod || strength <= 0)
      continue;
    const double octaves = std::log2(60 * frameRate / c / preference.preferredBpm);
    const double spread = octaves > 0 ? preference.spreadAbove : preference.spreadBelow;
    const bool held = previousPeriod > 0 && std::abs(std::log(c / previousPeriod)) < HOLD_LOG_RATIO;
    const double score = std::log(strength * (held ? preference.holdGain : 1.0)) -
                         octaves * octaves / (2 * spread * spread);
    if (score > bestScore) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}

namespace {

// The autocorrelation coefficient of `o` whose mean lagged product is `r`: that product against
// the curve's own mean and variance.
double coefficient(std::span<const float> o, float r) {
  double sum = 0, squares = 0;
  for (float x : o) {
    sum += x;
    squares += static_cast<double>(x) * x;
  }
  const double mean = sum / o.size(), variance = squares / o.size() - mean * mean;
  return variance > 1e-12 ? (r - mean * mean) / variance : 0;
}

}  // namespace

double strongestPeriod(const std::vector<float>& r, double frameRate) {
  const double minPeriod = frameRate * 60 / MAX_BPM;
  const double maxPeriod = frameRate * 60 / MIN_BPM;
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
  return sum / weight;
}

Periodicity measurePeriodicity(std::span<const float> o, double frameRate) {
  const double maxPeriod = frameRate * 60 / MIN_BPM;
  const int maxLag = static_cast<int>(std::min<double>(4 * maxPeriod + 3, o.size() / 2.0));
  Periodicity p;
  p.r = autocorrelation(o, maxLag);
  p.period = strongestPeriod(p.r, frameRate);
  if (p.period > 0)
    p.coefficient = coefficient(o, p.r[static_cast<int>(std::lround(p.period))]);
  return p;
}

double estimatePeriod(std::span<const float> o, double frameRate, double previousPeriod,
                      double* periodicity) {
  const Periodicity p = measurePeriodicity(o, frameRate);
  if (periodicity)
    *periodicity = p.coefficient;
  return p.period > 0 ? chooseLevel(p.r, p.period, frameRate, previousPeriod) : 0;
}

}  // namespace engine::rhythm
