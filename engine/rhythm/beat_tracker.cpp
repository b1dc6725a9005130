#include "engine/rhythm/beat_tracker.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace engine::rhythm {
namespace {

// How strongly an interval away from the tempo is penalised, per (log of its ratio)². Tight
// enough that a few short intervals do not slide the grid onto busier off-beats (the tempo
// estimate, not the chain, follows the music's tempo changes).
constexpr double TIGHTNESS = 300;
constexpr double TEMPO_WINDOW_SECONDS = 8;
// The onset curve keeps what rises above its mean over this half-width …
constexpr double MEAN_HALF_WIDTH_SECONDS = 0.25;
// … and is scaled by its RMS over this one, so quiet intros count as much as loud choruses.
constexpr double NORM_HALF_WIDTH_SECONDS = 2.0;
// A beat's tempo this far (log-ratio) from the last one marked is a change of tempo …
constexpr double TEMPO_CHANGE = 0.04;
// … and this far from the beat before, a beat that did not keep the tempo.
constexpr double STEADY = 0.02;
// The accents halfway between the beats placed must beat those on them by this ratio, in
// PHASE_FLIP_COMMITS commits (several bars of look-ahead), for the grid to move half a
// beat: the swung or syncopated off-beats of a groove often outnumber its beats on the onset
// curve, while its loudest hits, kick and snare, still fall on the beats. A commit in which they
// only lean there (above the beats, short of the ratio) neither counts nor starts the count again:
// a quieter bar or a fill between loud ones still favours the same grid.
constexpr double PHASE_FLIP_RATIO = 1.3;
constexpr int PHASE_FLIP_COMMITS = 4;
// Points between two beats where the confidence looks for onsets that compete with them.
constexpr double BETWEEN[] = {0.25, 0.5, 0.75};
// A move of about half a beat (within this part of a beat) is left out while the low band's
// accents on the beats placed stand KICK_HOLD times above those halfway between them: a kick
// that keeps to the grid says the mid band's hits between are a snare on every "and", not a
// grid half a beat off.
constexpr double HALF_BEAT = 0.1;
constexpr double KICK_HOLD = 1 / 0.6;
// The half-beat move on the every-band accents is left out only for a kick this clear: a snare
// on every "and" outweighs the beats there while the kick keeps to them, but the low notes of
// a bass line can stand nearly twice as high on a grid half a beat off.
constexpr double KICK_HOLDS_FLIP = 3;
// When the tempo falls an octave (the new period twice the old within OCTAVE_DOWN, log-ratio), the
// new grid goes on from the half of the old one whose beats, over its last HALF_CHOICE_BEATS (at
// least HALF_CHOICE_MIN_BEATS at the old tempo), held HALF_CHOICE_RATIO times more low accent
// against mid accent than the other half's: the kick's thud against the snare's body. A snare on
// every "and" of the slower beat is a beat of the faster grid too, louder than the kick and with
// toms nearly as loud in the low band; while the kick keeps to its half that way, no half-beat
// move is made until the tempo changes again.
constexpr double OCTAVE_DOWN = 0.04;
constexpr std::size_t HALF_CHOICE_BEATS = 32;
constexpr std::size_t HALF_CHOICE_MIN_BEATS = 8;
constexpr double HALF_CHOICE_RATIO = 2;

float peakAround(const std::vector<float>& o, std::int64_t at) {
  float v = 0;
  for (std::int64_t t = std::max<std::int64_t>(0, at - 1);
       t <= at + 1 && t < static_cast<std::int64_t>(o.size()); ++t)
    v = std::max(v, o[t]);
  return v;
}

}  // namespace

std::vector<float> BeatTracker::prepare(std::span<const float> flux, std::int64_t from,
                                        std::int64_t to) const {
  const auto n = static_cast<std::int64_t>(flux.size());
  const auto meanHalf = static_cast<std::int64_t>(MEAN_HALF_WIDTH_SECONDS * frameRate_);
  const auto normHalf = static_cast<std::int64_t>(NORM_HALF_WIDTH_SECONDS * frameRate_);
  const std::int64_t lo = std::max<std::int64_t>(0, from - normHalf - meanHalf);
  const std::int64_t hi = std::min(n, to + normHalf + meanHalf);
  std::vector<double> prefix(hi - lo + 1, 0.0);
  for (std::int64_t t = lo; t < hi; ++t)
    prefix[t - lo + 1] = prefix[t - lo] + flux[t];
  auto mean = [&](std::int64_t a, std::int64_t b) {
    a = std::max(a, lo);
    b = std::min(b, hi);
    return b > a ? (prefix[b - lo] - prefix[a - lo]) / static_cast<double>(b - a) : 0.0;
  };
  std::vector<double> rectified(hi - lo);
  std::vector<double> squares(hi - lo + 1, 0.0);
  for (std::int64_t t = lo; t < hi; ++t) {
    rectified[t - lo] = std::max(0.0, flux[t] - mean(t - meanHalf, t + meanHalf + 1));
    squares[t - lo + 1] = squares[t - lo] + rectified[t - lo] * rectified[t - lo];
  }
  std::vector<float> o(to - from);
  for (std::int64_t t = from; t < to; ++t) {
    const std::int64_t a = std::max(lo, t - normHalf), b = std::min(hi, t + normHalf + 1);
    const double rms = std::sqrt((squares[b - lo] - squares[a - lo]) / static_cast<double>(b - a));
    o[t - from] = rms > 1e-6 ? static_cast<float>(rectified[t - lo] / rms) : 0.0f;
  }
  return o;
}

// Best chain of beats over o (frame `from` onwards); anchored on the last committed beat when
// there is one, else free to start anywhere in the first period.
std::vector<std::int64_t> BeatTracker::placeBeats(const std::vector<float>& o, std::int64_t from,
                                                  double period) const {
  const int n = static_cast<int>(o.size());
  std::vector<double> score(n, -1e30);
  std::vector<int> previous(n, -1);
  const int shortest = std::max(1, static_cast<int>(std::floor(0.6 * period)));
  const int longest = static_cast<int>(std::ceil(1.5 * period));
  // The cost of each interval between beats, computed once rather than per pair.
  std::vector<double> penalty(longest + 1, 0.0);
  for (int d = shortest; d <= longest; ++d) {
    const double ratio = std::log(d / period);
    penalty[d] = TIGHTNESS * ratio * ratio;
  }
  const bool anchored = lastBeat_.has_value();
  if (anchored)
    score[0] = 0;
  for (int t = anchored ? 1 : 0; t < n; ++t) {
    double best = (!anchored && t < period) ? 0.0 : -1e30;
    for (int tau = std::max(0, t - longest); tau <= t - shortest; ++tau) {
      if (score[tau] <= -1e29)
        continue;
      const double candidate = score[tau] - penalty[t - tau];
      if (candidate > best) {
        best = candidate;
        previous[t] = tau;
      }
    }
    if (best > -1e29)
      score[t] = best + o[t];
  }
  int end = -1;
  for (int t = std::max(0, n - static_cast<int>(period)); t < n; ++t) {
    if (score[t] > -1e29 && (end < 0 || score[t] > score[end]))
      end = t;
  }
  std::vector<std::int64_t> beats;
  for (int t = end; t >= 0; t = previous[t]) {
    if (anchored && t == 0)
      break;
    beats.push_back(from + t);
  }
  std::reverse(beats.begin(), beats.end());
  return beats;
}

// Whether the accents `a` (frames from `from`) halfway between the beats placed have stood out
// above those on the beats, with the mid accents `mid` (empty when there are none) at least as
// strong there, long enough to move the grid; counts the commits that said so, and starts again
// once it moves or once the beats placed hold their own.
bool BeatTracker::offBeatsStronger(const std::vector<float>& a, const std::vector<float>& mid,
                                   std::int64_t from, const std::vector<std::int64_t>& placed) {
  if (!lastBeat_ || placed.size() < 3)
    return false;
  double on = 0, off = 0, midOn = 0, midOff = 0;
  for (std::size_t k = 0; k + 1 < placed.size(); ++k) {
    const std::int64_t half = (placed[k] + placed[k + 1]) / 2 - from;
    on += peakAround(a, placed[k] - from);
    off += peakAround(a, half);
    if (!mid.empty()) {
      midOn += peakAround(mid, placed[k] - from);
      midOff += peakAround(mid, half);
    }
  }
  // Loud off-beats that the drums' mid band does not carry are the melody's, not the beat.
  const bool drumsAgree = mid.empty() || midOff >= midOn;
  if (off > PHASE_FLIP_RATIO * on && drumsAgree)
    ++phaseFlips_;
  else if (!(off > on && drumsAgree))
    phaseFlips_ = 0;
  if (phaseFlips_ < PHASE_FLIP_COMMITS)
    return false;
  phaseFlips_ = 0;
  return (placed[0] + placed[1]) / 2 - *lastBeat_ > std::lround(period_ / 2);
}

// The beats halfway between those placed (one fewer).
std::vector<std::int64_t> BeatTracker::halfBeatLater(const std::vector<std::int64_t>& placed) {
  std::vector<std::int64_t> shifted;
  for (std::size_t k = 0; k + 1 < placed.size(); ++k)
    shifted.push_back((placed[k] + placed[k + 1]) / 2);
  return shifted;
}

// Keeps the grid's phase when the beats placed on frames [from, end) of `o` jumped off it
// and the hi-hats did not move with them (PhaseHold).
void BeatTracker::holdPhase(const OnsetCurves& curves, const std::vector<float>& o,
                            std::int64_t from, std::int64_t end,
                            std::vector<std::int64_t>& placed) {
  if (!lastBeat_ || static_cast<std::int64_t>(curves.high.size()) < end)
    return;
  std::vector<std::int64_t> held = hold_.heldGrid(o, from, end, *lastBeat_, period_, placed);
  if (!held.empty() && hold_.keep(prepare(curves.high, from, end), from, placed, held))
    placed = std::move(held);
}

// Moves the beats placed on frames [from, end) onto the accents when they have held a part of a
// beat away for several bars: the loud off-beats of a groove whose drums agree, or the drums'
// mid band wherever it holds.
void BeatTracker::correctPhase(const OnsetCurves& curves, std::int64_t from, std::int64_t end,
                               std::vector<std::int64_t>& placed) {
  const bool haveMid = static_cast<std::int64_t>(curves.mid.size()) >= end;
  const bool haveHigh = static_cast<std::int64_t>(curves.high.size()) >= end;
  const std::vector<float> accent = prepare(curves.accent, from, end);
  const std::vector<float> mid = haveMid ? prepare(curves.mid, from, end) : std::vector<float>{};
  const bool kickKeeps = kickKeepsHalf(curves, from, end, placed);
  if (offBeatsStronger(accent, mid, from, placed) && !kickKeeps &&
      !kickHolds(curves, from, end, placed, KICK_HOLDS_FLIP)) {
    placed = halfBeatLater(placed);
  } else if (haveMid && lastBeat_) {
    const std::vector<float> high =
        haveHigh ? prepare(curves.high, from, end) : std::vector<float>{};
    const std::vector<float> percussive = static_cast<std::int64_t>(curves.percussive.size()) >= end
                                              ? prepare(curves.percussive, from, end)
                                              : std::vector<float>{};
    const double shift = phase_.shiftFor(mid, accent, from, placed, high, percussive);
    const bool halfBeat = std::abs(shift - 0.5) < HALF_BEAT;
    if (shift > 0 && !(halfBeat && kickKeeps) &&
        !(halfBeat && !phase_.drumsLed() && kickHolds(curves, from, end, placed, KICK_HOLD))) {
      placed = PhaseCheck::shifted(placed, shift, *lastBeat_, period_);
    }
  }
}

// Whether the low accents of frames [from, end) on the beats placed stand `ratio` times above
// those halfway between them; never without a low curve.
bool BeatTracker::kickHolds(const OnsetCurves& curves, std::int64_t from, std::int64_t end,
                            const std::vector<std::int64_t>& placed, double ratio) const {
  if (static_cast<std::int64_t>(curves.low.size()) < end)
    return false;
  const std::vector<float> low = prepare(curves.low, from, end);
  double on = 0, between = 0;
  for (std::size_t k = 0; k + 1 < placed.size(); ++k) {
    on += peakAround(low, placed[k] - from);
    between += peakAround(low, (placed[k] + placed[k + 1]) / 2 - from);
  }
  return on > ratio * between;
}

// At a fall of an octave in tempo from `oldPeriod`, moves the anchor of the chain to the beat
// before the last one committed when its half of the old grid, over the last beats that kept the
// old tempo, is clearly the kick's; says whether either half was.
bool BeatTracker::chooseHalf(const OnsetCurves& curves, double oldPeriod) {
  std::size_t first = recent_.size();
  while (first >= 2 &&
         std::abs(std::log(static_cast<double>(recent_[first - 1] - recent_[first - 2]) /
                           oldPeriod)) < OCTAVE_DOWN)
    --first;
  const auto to = recent_.empty() ? 0 : recent_.back() + 2;
  if (recent_.size() - first < HALF_CHOICE_MIN_BEATS ||
      static_cast<std::int64_t>(std::min(curves.low.size(), curves.mid.size())) < to)
    return false;
  std::vector<std::int64_t> lastHalf, otherHalf;
  for (std::size_t k = first; k < recent_.size(); ++k)
    ((recent_.size() - 1 - k) % 2 == 0 ? lastHalf : otherHalf).push_back(recent_[k]);
  const std::int64_t from = std::max<std::int64_t>(0, recent_[first] - 1);
  const double lean = kickLean(prepare(curves.low, from, to), prepare(curves.mid, from, to), from,
                               otherHalf, lastHalf);
  if (lean > HALF_CHOICE_RATIO)
    lastBeat_ = recent_[recent_.size() - 2];
  return lean > HALF_CHOICE_RATIO || lean * HALF_CHOICE_RATIO < 1;
}

// How much more the low accents `low` stand against the mid ones `mid` (one value per frame from
// `from`) on the beats `a` than on `b`: a kick's low thud against a snare's body.
double BeatTracker::kickLean(const std::vector<float>& low, const std::vector<float>& mid,
                             std::int64_t from, const std::vector<std::int64_t>& a,
                             const std::vector<std::int64_t>& b) {
  auto sum = [&](const std::vector<float>& c, const std::vector<std::int64_t>& beats) {
    double v = 0;
    for (std::int64_t t : beats)
      v += peakAround(c, t - from);
    return v;
  };
  const double against = sum(low, b) * sum(mid, a);
  return against > 0 ? sum(low, a) * sum(mid, b) / against : 0;
}

// Whether, after a half of the old grid was chosen for the kick at a fall of an octave, the kick
// still holds the beats placed on frames [from, end) against the points halfway between them.
bool BeatTracker::kickKeepsHalf(const OnsetCurves& curves, std::int64_t from, std::int64_t end,
                                const std::vector<std::int64_t>& placed) const {
  if (!halfChosen_ || placed.size() < 3 ||
      static_cast<std::int64_t>(std::min(curves.low.size(), curves.mid.size())) < end)
    return false;
  const std::vector<std::int64_t> beats(placed.begin(), placed.end() - 1);
  const double lean = kickLean(prepare(curves.low, from, end), prepare(curves.mid, from, end), from,
                               beats, halfBeatLater(placed));
  return lean > HALF_CHOICE_RATIO;
}

// The onset on the new beat against those at the quarters of the interval before it (o holds
// frames from `from`, where the last committed beat is).
void BeatTracker::weigh(const std::vector<float>& o, std::int64_t from, std::int64_t beat) {
  if (!lastBeat_)
    return;
  const double d = static_cast<double>(beat - *lastBeat_);
  onBeats_ += peakAround(o, beat - from);
  for (double f : BETWEEN)
    betweenBeats_ +=
        peakAround(o, *lastBeat_ + static_cast<std::int64_t>(std::lround(f * d)) - from) /
        std::size(BETWEEN);
  ++weighed_;
}

void BeatTracker::emit(double frame, std::vector<TrackedBeat>& out) {
  const double bpm = 60 * frameRate_ / period_;
  const bool newTempo = markedBpm_ <= 0 || std::abs(std::log(bpm / markedBpm_)) >= TEMPO_CHANGE;
  if (newTempo)
    markedBpm_ = bpm;
  steadyBeats_ += lastBpm_ > 0 && std::abs(std::log(bpm / lastBpm_)) < STEADY;
  lastBpm_ = bpm;
  ++emitted_;
  out.push_back({frame, bpm, newTempo});
}

double BeatTracker::confidence() const {
  if (weighed_ == 0 || onBeats_ <= 0)
    return 0;
  const double contrast = std::max(0.0, 1 - betweenBeats_ / onBeats_);
  const double steadiness = static_cast<double>(steadyBeats_) / std::max(1, emitted_ - 1);
  const double periodicity = estimates_ > 0 ? periodicitySum_ / estimates_ : 0;
  return std::clamp(contrast * steadiness * periodicity, 0.0, 1.0);
}

void BeatTracker::commit(const OnsetCurves& curves, std::int64_t commitFrame, bool final,
                         std::vector<TrackedBeat>& out) {
  const std::span<const float> flux = curves.flux;
  const auto n = static_cast<std::int64_t>(flux.size());
  const auto window = static_cast<std::int64_t>(TEMPO_WINDOW_SECONDS * frameRate_);
  const std::int64_t end =
      final ? n
            : std::min(n, commitFrame + static_cast<std::int64_t>(LOOKAHEAD_SECONDS * frameRate_));
  const bool first = tempo_.windowsRead() == 0;
  const std::int64_t tempoEnd = first ? std::max(end, tempo_.firstWindowEnd(n)) : end;
  const std::int64_t tempoFrom = first ? 0 : std::max<std::int64_t>(0, end - window);
  if (tempoEnd - tempoFrom > 2 * frameRate_) {
    double periodicity = 0;
    const auto length = static_cast<std::size_t>(tempoEnd - tempoFrom);
    // The first window's stretch of each accent curve, empty where a curve does not reach it.
    auto stretch = [&](std::span<const float> c) {
      return c.size() >= static_cast<std::size_t>(tempoEnd) ? c.subspan(tempoFrom, length)
                                                            : std::span<const float>{};
    };
    const SnareCurves snare{stretch(curves.mid), stretch(curves.low), stretch(curves.percussive)};
    const bool snareRead = first && !snare.mid.empty() && !snare.low.empty();
    const double period = tempo_.update(prepare(flux, tempoFrom, tempoEnd), &periodicity,
                                        snareRead ? &snare : nullptr);
    const double before = period_;
    if (period > 0)
      period_ = period;
    if (before > 0 && std::abs(std::log(period_ / (2 * before))) < OCTAVE_DOWN)
      halfChosen_ = chooseHalf(curves, before);
    else if (before > 0 && std::abs(std::log(period_ / before)) >= TEMPO_CHANGE)
      halfChosen_ = false;
    periodicitySum_ += periodicity;
    ++estimates_;
  }
  const std::int64_t from = lastBeat_.value_or(committedUntil_);
  const std::int64_t limit = final ? n : commitFrame;
  committedUntil_ = std::max(committedUntil_, limit);
  if (period_ <= 0 || end - from < 2)
    return;
  const std::vector<float> o = prepare(flux, from, end);
  std::vector<std::int64_t> placed = placeBeats(o, from, period_);
  holdPhase(curves, o, from, end, placed);
  correctPhase(curves, from, end, placed);
  for (std::int64_t b : placed) {
    if (b >= limit)
      break;
    // Refine between frames on the onset peak under the beat.
    const std::int64_t i = b - from;
    double shift = 0;
    if (i > 0 && i + 1 < static_cast<std::int64_t>(o.size()) && o[i] >= o[i - 1] &&
        o[i] >= o[i + 1]) {
      const double denom = o[i - 1] - 2.0 * o[i] + o[i + 1];
      if (denom < 0)
        shift = std::clamp(0.5 * (o[i - 1] - o[i + 1]) / denom, -0.5, 0.5);
    }
    emit(static_cast<double>(b) + shift, out);
    weigh(o, from, b);
    lastBeat_ = b;
    recent_.push_back(b);
    if (recent_.size() > HALF_CHOICE_BEATS)
      recent_.erase(recent_.begin());
  }
}

}  // namespace engine::rhythm
