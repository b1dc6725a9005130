#include "engine/rhythm/phase_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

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
// … and, away from the half-beat, the hi-hats must ride the candidate nearly as hard as the
// beats: a groove's hats keep to its beats and half-beats, so a swung clap just before the beat
// that they do not follow is an ornament. (At the half-beat they cannot tell the two apart.)
constexpr double HATS_FLOOR = 0.9;
constexpr int HALF_BEAT_WIDTH = 2;  // bins either side of the half-beat

// A triplet shuffle locked onto its swung upbeat: every-band accents on the grid and a third
// of a beat later, about as loud, and next to nothing in the two thirds after that. The beat
// starts the long gap of a shuffle, so it is the hit a third of a beat on.
constexpr int THIRD = BINS / 3;
constexpr double SHUFFLE_HIT = 0.7;    // the hit at the third against the one on the grid
constexpr double SHUFFLE_EMPTY = 0.2;  // the most the rest of the beat may hold against it
// Half the beats with either hit must carry both: a grid at twice a shuffle's tempo finds the beat
// on one of its beats and the upbeat a third after the next, never both on the same beat.
constexpr double SHUFFLE_BOTH = 0.5;

// Where the drums hold the beat, when neither rule above answers: at a part of a beat where the
// hi-hats or ride are nearly as strong as on the grid (HATS_FLOOR) and the percussive accents (a
// hit across the spectrum, not a pitched note) not far below (DRUMS_FLOOR), the two together
// DRUMS_RATIO times as strong as on the grid (a ride on every beat under a melody whose swung
// eighths the chain follows), or the cymbals alone HATS_ALONE times (a crash or an open hat on
// every beat under a guitar riff's off-beats, as broadband as the drums).
constexpr double DRUMS_FLOOR = 0.15;
constexpr double DRUMS_RATIO = 2.5;
constexpr double HATS_ALONE = 3;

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

// Whether enough of the beats placed that carry a hit on the grid or a third on carry both.
bool bothOnTheSameBeats(const std::vector<float>& all, std::int64_t from,
                        const std::vector<std::int64_t>& placed) {
  std::vector<std::pair<float, float>> hits;
  double on = 0, third = 0;
  for (std::size_t k = 0; k + 1 < placed.size(); ++k) {
    const std::int64_t at = placed[k] - from;
    hits.emplace_back(peakAround(all, at), peakAround(all, at + (placed[k + 1] - placed[k]) / 3));
    on += hits.back().first;
    third += hits.back().second;
  }
  on /= static_cast<double>(hits.size());
  third /= static_cast<double>(hits.size());
  int either = 0, both = 0;
  for (const auto& [h0, h3] : hits) {
    either += h0 >= on / 2 || h3 >= third / 2;
    both += h0 >= on / 2 && h3 >= third / 2;
  }
  return both >= SHUFFLE_BOTH * either;
}

bool shuffleTurnedAround(const std::vector<double>& a, const std::vector<float>& all,
                         std::int64_t from, const std::vector<std::int64_t>& placed) {
  const double third = std::max({a[THIRD - 1], a[THIRD], a[THIRD + 1]});
  if (a[0] <= 0 || third < SHUFFLE_HIT * a[0])
    return false;
  for (int i = THIRD + 3; i <= BINS - NEAREST; ++i) {
    if (a[i] > SHUFFLE_EMPTY * a[0])
      return false;
  }
  return bothOnTheSameBeats(all, from, placed);
}

// A profile's value on the grid: its highest within a bin of the beat.
double onGrid(const std::vector<double>& p) {
  return std::max({p[BINS - 1], p[0], p[1]});
}

// The bin off the grid where the percussive profile `p` peaks, when the drums hold the beat there
// with the hi-hat profile `h` (DRUMS_RATIO, HATS_ALONE); -1 when not.
int drumsElsewhere(const std::vector<double>& p, const std::vector<double>& h) {
  int best = NEAREST;
  for (int i = NEAREST + 1; i <= BINS - NEAREST; ++i) {
    if (p[i] > p[best])
      best = i;
  }
  const double onP = onGrid(p), onH = onGrid(h);
  if (p[best] <= 0 || h[best] <= 0 || p[best] < DRUMS_FLOOR * onP || h[best] < HATS_FLOOR * onH)
    return -1;
  const bool together = p[best] * h[best] >= DRUMS_RATIO * onP * onH;
  return together || h[best] >= HATS_ALONE * onH ? best : -1;
}

}  // namespace

double PhaseCheck::shiftFor(const std::vector<float>& mid, const std::vector<float>& all,
                            std::int64_t from, const std::vector<std::int64_t>& placed,
                            const std::vector<float>& high, const std::vector<float>& percussive) {
  if (placed.size() < 3)
    return 0;
  const std::vector<double> m = profile(mid, from, placed);
  const std::vector<double> a = profile(all, from, placed);
  const std::vector<double> h =
      high.empty() ? std::vector<double>(BINS, 0.0) : profile(high, from, placed);
  auto hatsRide = [&](int i) {
    return std::abs(i - BINS / 2) <= HALF_BEAT_WIDTH || h[i] >= HATS_FLOOR * h[0];
  };
  int best = -1;
  for (int i = NEAREST; i <= BINS - NEAREST; ++i) {
    if (a[i] >= ALL_BANDS_FLOOR * a[0] && hatsRide(i) && (best < 0 || m[i] > m[best]))
      best = i;
  }
  bool shuffle = false;
  if (best < 0 || m[best] <= RATIO * m[0]) {
    shuffle = shuffleTurnedAround(a, all, from, placed);
    best = shuffle ? THIRD : -1;
  }
  const bool drums = best < 0 && !percussive.empty();
  if (drums)
    best = drumsElsewhere(profile(percussive, from, placed), h);
  if (best < 0) {
    commits_ = 0;
    return 0;
  }
  commits_ = std::abs(best - candidate_) <= 1 ? commits_ + 1 : 1;
  candidate_ = best;
  if (commits_ < (shuffle ? SHUFFLE_COMMITS : COMMITS))
    return 0;
  commits_ = 0;
  drumsLed_ = drums;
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
