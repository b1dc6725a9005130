#include "engine/rhythm/tempo_estimator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/rhythm/wide_vectors.h"

namespace engine::rhythm {
namespace {

// The level followed so far is held when within HOLD_LOG_RATIO of the previous period.
constexpr double HOLD_LOG_RATIO = 0.1;
// The strongest period's multiples and fractions tried as the beat: one metrical step from it,
// no more. Two octaves faster, the strongest period is a half bar (kick to snare) and its fourth
// the even eighths under it, which recur more evenly than the beats when a kick falls on an
// "and": a listener still taps the beat that splits the half bar in two.
constexpr double FACTORS[] = {1 / 3.0, 0.5, 2 / 3.0, 1.0, 1.5, 2.0, 3.0};
// The pulses 3:2 across a level: half as fast again, and that pulse's octave below. Where both
// line up with the onsets over the bars better than the level, the level was a cross-rhythm.
constexpr double CROSS_FACTORS[] = {2 / 3.0, 4 / 3.0};
// The span (seconds) over which a level's grid is judged: a few bars; and how well the pulses
// across it must line up, against the level itself.
constexpr double GRID_SECONDS = 6;
constexpr double CROSS_MARGIN = 1.0;

// Lags in the inner loop, so it runs over contiguous sums and vectorises; each lag still adds
// its products in time order.
WIDE_VECTORS std::vector<float> autocorrelation(std::span<const float> o, int maxLag) {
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

// A level's mean periodicity over its multiples up to `span` frames (at least the level itself):
// a pulse at twice or 3:2 the beat lines up with it only on some of them, the beat on all.
// Every level is judged over the same span, so a beat that wanders weighs them alike.
float gridPeriodicity(const std::vector<float>& r, double lag, double span) {
  float sum = 0;
  int count = 0;
  for (int k = 1; k == 1 || k * lag <= span; ++k) {
    if (k * lag + 3 >= static_cast<double>(r.size()))
      break;
    sum += std::max(0.0f, periodicityAt(r, k * lag));
    ++count;
  }
  return count > 0 ? sum / count : 0;
}

float periodicityAt(const std::vector<float>& r, double lag) {
  const int i = static_cast<int>(std::lround(lag));
  if (i < 2 || i + 2 >= static_cast<int>(r.size()))
    return 0;
  return std::max({r[i - 1], r[i], r[i + 1]});
}

namespace {

// A level's periodicity, weighed by how readily a listener taps at its tempo (log scale); lower
// than any level when `c` is out of range or has no periodicity.
double levelScore(const std::vector<float>& r, double c, double frameRate, double previousPeriod,
                  const LevelPreference& preference) {
  const float strength = periodicityAt(r, c);
  if (c < frameRate * 60 / MAX_BPM || c > frameRate * 60 / MIN_BPM || strength <= 0)
    return -1e30;
  const double octaves = std::log2(60 * frameRate / c / preference.preferredBpm);
  const double spread = octaves > 0 ? preference.spreadAbove : preference.spreadBelow;
  const bool held = previousPeriod > 0 && std::abs(std::log(c / previousPeriod)) < HOLD_LOG_RATIO;
  return std::log(strength * (held ? preference.holdGain : 1.0)) -
         octaves * octaves / (2 * spread * spread);
}

}  // namespace

double chooseLevel(const std::vector<float>& r, double period, double frameRate,
                   double previousPeriod, const LevelPreference& preference) {
  double best = period, bestScore = -1e29;
  for (double factor : FACTORS) {
    const double c = period * factor;
    const double score = levelScore(r, c, frameRate, previousPeriod, preference);
    if (score > bestScore) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}

bool crossesMetre(const std::vector<float>& r, double period, double frameRate) {
  const double span = GRID_SECONDS * frameRate;
  const float own = gridPeriodicity(r, period, span);
  return own > 0 && std::all_of(std::begin(CROSS_FACTORS), std::end(CROSS_FACTORS), [&](double f) {
           return gridPeriodicity(r, period * f, span) >= CROSS_MARGIN * own;
         });
}

double crossMetreLevel(const std::vector<float>& r, double period, double frameRate) {
  if (!crossesMetre(r, period, frameRate))
    return period;
  // The faster of the two where it can be a beat: the memory may still bring it down an octave.
  const double faster = period * CROSS_FACTORS[0];
  return faster >= frameRate * 60 / MAX_BPM ? faster : period * CROSS_FACTORS[1];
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
