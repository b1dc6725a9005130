#include "engine/rhythm/phase_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::rhythm {
namespace {

// Each beat is read at this many evenly spaced points (about two frames apart at 100 BPM).
constexpr int BINS = 24;
// Candidates start this many bins from the beat: nearer ones are the same hit, early or late.
constexpr int NEAREST = 4;
// How far the mid accents at the candidate must stand above those on the beats …
constexpr double RATIO = 1.3;
// … and how close the every-band accents there must come to those on the beats: a clap or
// tom on the sixteenths is loud in the mid band alone, while the beat is loud in every band.
constexpr double ALL_BANDS_FLOOR = 0.95;

float peakAround(const std::vector<float>& o, std::int64_t at) {
  float v = 0;
  for (std::int64_t t = std::max<std::int64_t>(0, at - 1);
       t <= at + 1 && t < static_cast<std::int64_t>(o.size()); ++t)
    v = std::max(v, o[t]);
  return v;
}

// The sum over the beats of `curve` at each of BINS points through each beat.
std::vector<double> profile(const std::vector<float>& curve, std::int64_t from,
                            const std::vector<std::int64_t>& placed) {
  std::vector<double> p(BINS, 0.0);
  for (std::size_t k = 0; k + 1 < placed.size(); ++k) {
    const double d = static_cast<double>(placed[k + 1] - placed[k]);
    for (int i = 0; i < BINS; ++i)
      p[i] += peakAround(curve, placed[k] - from + std::lround(i * d / BINS));
  }
  return p;
}

}  // namespace

double PhaseCheck::shiftFor(const std::vector<float>& mid, const std::vector<float>& all,
                            std::int64_t from, const std::vector<std::int64_t>& placed) {
  if (placed.size() < 3)
    return 0;
  const std::vector<double> m = profile(mid, from, placed);
  const std::vector<double> a = profile(all, from, placed);
  int best = -1;
  for (int i = NEAREST; i <= BINS - NEAREST; ++i) {
    if (a[i] >= ALL_BANDS_FLOOR * a[0] && (best < 0 || m[i] > m[best]))
      best = i;
  }
  if (best < 0 || m[best] <= RATIO * m[0]) {
    commits_ = 0;
    return 0;
  }
  commits_ = std::abs(best - candidate_) <= 1 ? commits_ + 1 : 1;
  candidate_ = best;
  if (commits_ < COMMITS)
    return 0;
  commits_ = 0;
  return static_cast<double>(best) / BINS;
}

std::vector<std::int64_t> PhaseCheck::shifted(const std::vector<std::int64_t>& placed, double shift,
                                              std::int64_t lastBeat, double period) {
  std::vector<std::int64_t> out;
  // Past half a beat, the beat before the first placed one moves onto the accents too.
  if (!placed.empty() && shift > 0.5)
    out.push_back(placed[0] - std::lround((1 - shift) * static_cast<double>(placed[0] - lastBeat)));
  for (std::size_t k = 0; k + 1 < placed.size(); ++k)
    out.push_back(placed[k] + std::lround(shift * static_cast<double>(placed[k + 1] - placed[k])));
  out.erase(std::remove_if(out.begin(), out.end(),
                           [&](std::int64_t b) { return b - lastBeat < period / 2; }),
            out.end());
  return out;
}

}  // namespace engine::rhythm
