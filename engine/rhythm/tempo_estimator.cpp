#include "engine/rhythm/tempo_estimator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::rhythm {
namespace {

// Evenness a level needs to be the beat; on drum loops true levels measure 0.7–0.95 and
// levels twice too fast about 0.2.
constexpr float EVEN_RATIO = 0.45f;
// … and to stay the beat once followed (within HOLD_LOG_RATIO of the previous period).
constexpr float HELD_EVEN_RATIO = 0.35f;
constexpr double HOLD_LOG_RATIO = 0.1;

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

// A candidate beat period and how its grid of beats looks on the onset curve.
struct Level {
  double period = 0;   ///< frames
  float evenness = 0;  ///< 0 → 1: the weakest sub-grid's mean over the strongest's
};

// The onsets under the best-aligned grid of `period`.
std::vector<float> bestGrid(std::span<const float> o, double period) {
  std::vector<float> grid, best;
  double bestMean = -1;
  for (int phase = 0; phase < static_cast<int>(period); ++phase) {
    grid.clear();
    double sum = 0;
    for (double t = phase; t < static_cast<double>(o.size()); t += period) {
      grid.push_back(peakNear(o, t));
      sum += grid.back();
    }
    if (!grid.empty() && sum / grid.size() > bestMean) {
      bestMean = sum / grid.size();
      best.swap(grid);
    }
  }
  return best;
}

// Splits the grid into every other point and every third point: a true beat level has onsets
// of similar strength on all of them, while a level twice (or three times) too fast has its
// extra points on the weaker off-beats.
Level measure(std::span<const float> o, double period) {
  const std::vector<float> grid = bestGrid(o, period);
  Level level{period, 1};
  for (int split : {2, 3}) {
    if (static_cast<int>(grid.size()) < 2 * split)
      continue;
    double sums[3] = {0, 0, 0};
    int counts[3] = {0, 0, 0};
    for (std::size_t k = 0; k < grid.size(); ++k) {
      sums[k % split] += grid[k];
      ++counts[k % split];
    }
    double lo = 1e30, hi = 0;
    for (int j = 0; j < split; ++j) {
      lo = std::min(lo, sums[j] / counts[j]);
      hi = std::max(hi, sums[j] / counts[j]);
    }
    level.evenness = std::min(level.evenness, hi > 0 ? static_cast<float>(lo / hi) : 0.0f);
  }
  return level;
}

// The fastest level in range whose grid is even: the pulse a listener taps. The level the
// tracker already follows needs less to stay, so a passing weak bar does not flip it.
double chooseLevel(std::span<const float> o, double period, double minPeriod, double maxPeriod,
                   double previousPeriod) {
  for (double factor : {0.25, 1 / 3.0, 0.5, 2 / 3.0, 1.0, 1.5, 2.0, 3.0, 4.0}) {
    const double c = period * factor;
    if (c < minPeriod || c > maxPeriod)
      continue;
    const bool held = previousPeriod > 0 && std::abs(std::log(c / previousPeriod)) < HOLD_LOG_RATIO;
    if (measure(o, c).evenness >= (held ? HELD_EVEN_RATIO : EVEN_RATIO))
      return c;
  }
  return period;
}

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

double estimatePeriod(std::span<const float> o, double frameRate, double previousPeriod,
                      double* periodicity) {
  const double minPeriod = frameRate * 60 / MAX_BPM;
  const double maxPeriod = frameRate * 60 / MIN_BPM;
  const int maxLag = static_cast<int>(std::min<double>(4 * maxPeriod + 3, o.size() / 2.0));
  const std::vector<float> r = autocorrelation(o, maxLag);
  const double lag = peakLag(r, static_cast<int>(minPeriod), static_cast<int>(maxPeriod) + 1);
  if (periodicity)
    *periodicity = 0;
  if (lag <= 0 || r[static_cast<int>(std::lround(lag))] <= 0)
    return 0;
  if (periodicity)
    *periodicity = coefficient(o, r[static_cast<int>(std::lround(lag))]);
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
