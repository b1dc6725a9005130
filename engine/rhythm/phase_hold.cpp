#include "engine/rhythm/phase_hold.h"

#include <algorithm>
#include <cmath>

namespace engine::rhythm {
namespace {

// The held grid's hi-hat accents must beat the jumped chain's by this ratio to keep it: a crash
// or ride washing over every beat under a broadband riff stands little above its own tail.
constexpr double VETO_RATIO = 1.2;

float peakAround(const std::vector<float>& o, std::int64_t at) {
  float v = 0;
  for (std::int64_t t = std::max<std::int64_t>(0, at - 1);
       t <= at + 1 && t < static_cast<std::int64_t>(o.size()); ++t)
    v = std::max(v, o[t]);
  return v;
}

double meanPeak(const std::vector<float>& o, std::int64_t from,
                const std::vector<std::int64_t>& beats) {
  double sum = 0;
  for (std::int64_t b : beats)
    sum += peakAround(o, b - from);
  return beats.empty() ? 0 : sum / static_cast<double>(beats.size());
}

// The frame within one of `at` where o (one value per frame from `from`) is highest.
std::int64_t onPeak(const std::vector<float>& o, std::int64_t from, std::int64_t at) {
  std::int64_t best = at;
  for (std::int64_t t = at - 1; t <= at + 1; ++t) {
    const std::int64_t i = t - from, b = best - from;
    if (i >= 0 && i < static_cast<std::int64_t>(o.size()) &&
        (b < 0 || b >= static_cast<std::int64_t>(o.size()) || o[i] > o[b]))
      best = t;
  }
  return best;
}

}  // namespace

std::vector<std::int64_t> PhaseHold::heldGrid(const std::vector<float>& o, std::int64_t from,
                                              std::int64_t end, std::int64_t lastBeat,
                                              double period,
                                              const std::vector<std::int64_t>& placed) {
  if (placed.size() < 3 || period <= 0)
    return {};
  const std::int64_t anchor = anchor_.value_or(lastBeat);
  double drift = 0;
  for (std::int64_t b : placed) {
    const double beats = static_cast<double>(b - anchor) / period;
    drift += std::abs(beats - std::round(beats));
  }
  drift /= static_cast<double>(placed.size());
  std::vector<std::int64_t> held;
  if (drift >= JUMP) {
    const double first = std::floor(static_cast<double>(lastBeat - anchor) / period + 0.5) + 1;
    for (double t = static_cast<double>(anchor) + first * period; t < static_cast<double>(end - 1);
         t += period) {
      const auto at = static_cast<std::int64_t>(std::lround(t));
      if (static_cast<double>(at - lastBeat) >= period / 2)
        held.push_back(onPeak(o, from, at));
    }
  }
  if (held.size() < 3) {
    // Close to the grid, the grid follows the chain again (from the last committed beat); a
    // drift short of a jump leaves the anchor where it was.
    if (drift < JUMP / 2)
      anchor_.reset();
    return {};
  }
  return held;
}

bool PhaseHold::keep(const std::vector<float>& high, std::int64_t from,
                     const std::vector<std::int64_t>& placed,
                     const std::vector<std::int64_t>& held) {
  if (meanPeak(high, from, held) > VETO_RATIO * meanPeak(high, from, placed)) {
    // The grid goes on from the hi-hats' own hit, not from the old anchor: a tempo a fraction
    // off would carry a grid extrapolated over many bars off the beat it holds.
    anchor_ = onPeak(high, from, held.front());
    return true;
  }
  anchor_.reset();
  return false;
}

}  // namespace engine::rhythm
