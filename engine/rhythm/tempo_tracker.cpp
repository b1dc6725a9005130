#include "engine/rhythm/tempo_tracker.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/rhythm/backbeat.h"
#include "engine/rhythm/tempo_estimator.h"

namespace engine::rhythm {
namespace {

// How much of the remembered periodicity each new window keeps: about ten windows, several
// bars, make the memory's level.
constexpr double MEMORY_KEEP = 0.9;
// The first window, longer than the others, counts as this many of them.
constexpr int FIRST_WINDOW_WEIGHT = 12;
// The memory weighs the levels without favouring the one followed: it is what may correct it.
// Once the level has been followed for most of a minute it has proven itself over the bars,
// and a near tie in the memory between it and another octave no longer moves it.
constexpr LevelPreference MEMORY_PREFERENCE{.holdGain = 1.0};
constexpr LevelPreference PROVEN_PREFERENCE{.holdGain = 1.05};
constexpr int PROVEN_WINDOWS = 45;
// Two periods within this log-ratio are one tempo (a ramp, a refinement).
constexpr double SAME_TEMPO = 0.15;
// The windows, about a second apart and each a few seconds past its commit, that end inside the
// opening stretch the first level was chosen on: there the long stretch outweighs a short
// window's peak, which moves the level only within OPENING_DRIFT (log-ratio), a refinement;
// unless the opening had little periodicity (a coefficient under WEAK_OPENING: legato strings,
// no beat to speak of), which leaves its level too rough to hold the windows to.
constexpr int OPENING_WINDOWS = 26;
constexpr double OPENING_DRIFT = 0.08;
constexpr double WEAK_OPENING = 0.2;
// How many windows in a row must show a pulse related to the level followed, rather than the
// level itself, before it is taken as the new beat. Whole multiples and fractions, and the
// odd pulses that the bars of a groove draw (2.5 beats), only after half a minute: a breakdown
// in half time, a chorus of busy hi-hats, still fall on the beats. The others after some
// bars: a real step from 92 to 120 BPM. An unrelated pulse is a new tempo at once.
constexpr int OCTAVE_WINDOWS = 32;
constexpr int OTHER_WINDOWS = 10;
struct Relation {
  double ratio;
  int windows;
};
constexpr Relation RELATED[] = {
    {2, OCTAVE_WINDOWS},      {3, OCTAVE_WINDOWS},       {4, OCTAVE_WINDOWS},
    {0.5, OCTAVE_WINDOWS},    {1 / 3.0, OCTAVE_WINDOWS}, {0.25, OCTAVE_WINDOWS},
    {2.5, OCTAVE_WINDOWS},    {0.4, OCTAVE_WINDOWS},     {5 / 3.0, OCTAVE_WINDOWS},
    {0.6, OCTAVE_WINDOWS},    {1.5, OTHER_WINDOWS},      {2 / 3.0, OTHER_WINDOWS},
    {4 / 3.0, OTHER_WINDOWS}, {0.75, OTHER_WINDOWS},     {1.25, OTHER_WINDOWS},
    {0.8, OTHER_WINDOWS}};
constexpr double RELATED_TOLERANCE = 0.04;
// The whole multiples and fractions: the levels the memory may move the beat between.
constexpr double OCTAVES[] = {2, 3, 4, 0.5, 1 / 3.0, 0.25};
// The memory moves the beat to another level only when that brings it this much nearer (in
// octaves) the tempo a listener prefers: 192 to 96 BPM, not 80 to 160.
constexpr double CENTRE_MARGIN_OCTAVES = 0.15;
// A window whose pulse is not the level followed is remembered only while that level's own
// periodicity in it holds at least this share of the pulse's: a breakdown with a hit every
// other beat says nothing about the beat, bars with both say which a listener taps.
constexpr double PRESENT = 0.6;
// A level whose periodicity in a window is below this share of the pulse's has gone from it …
constexpr double GONE = 0.3;
// … and one holding at least this share still marks the beats: a half-time breakdown whose
// hi-hats keep every beat is the same song however long it lasts, so a window there does not
// count towards a multiple or fraction of the level taking over.
constexpr double HELD = 0.35;
// The window's own peak is looked for this near (log-ratio) a level it does not choose.
constexpr double REFINE = 0.06;

bool sameTempo(double a, double b) {
  return std::abs(std::log(a / b)) < SAME_TEMPO;
}

bool near(double a, double b, double ratio) {
  return std::abs(std::log(a / b / ratio)) < RELATED_TOLERANCE;
}

// How many windows in a row a pulse of period `a` must win over the level `b` to replace it.
int windowsToChange(double a, double b) {
  for (const Relation& r : RELATED) {
    if (near(a, b, r.ratio))
      return r.windows;
  }
  return 1;
}

// Whether the memory's level `a` may replace the level followed, `b` (periods in frames).
bool correctsLevel(double a, double b, double frameRate) {
  const double preferred = 60 * frameRate / MEMORY_PREFERENCE.preferredBpm;
  const double nearer = std::abs(std::log2(b / preferred)) - std::abs(std::log2(a / preferred));
  return nearer > CENTRE_MARGIN_OCTAVES &&
         std::any_of(std::begin(OCTAVES), std::end(OCTAVES),
                     [&](double ratio) { return near(a, b, ratio); });
}

// Whether the level `level` is one of the pulses 3:2 across `pulse` (periods in frames).
bool acrossFrom(double pulse, double level) {
  return near(level, pulse, 2 / 3.0) || near(level, pulse, 4 / 3.0);
}

// The window's peak near `period`, or `period` itself when the window has none there.
double refine(const std::vector<float>& r, double period) {
  const int lo = static_cast<int>(std::floor(period * std::exp(-REFINE)));
  const int hi = static_cast<int>(std::ceil(period * std::exp(REFINE)));
  const double lag = peakLag(r, lo, hi);
  return lag > lo + 1 && lag < hi - 1 && periodicityAt(r, lag) > 0 ? lag : period;
}

}  // namespace

bool TempoTracker::heldToTheOpening(double pulse) const {
  return windowsRead_ <= OPENING_WINDOWS && openingStrength_ >= WEAK_OPENING &&
         std::abs(std::log(pulse / period_)) >= OPENING_DRIFT;
}

std::int64_t TempoTracker::firstWindowEnd(std::int64_t available) const {
  return std::min(available, static_cast<std::int64_t>(FIRST_WINDOW_SECONDS * frameRate_));
}

void TempoTracker::remember(const std::vector<float>& r, int windows) {
  // The first windows count alike, then older ones fade.
  remembered_ += windows;
  const double keep = std::min(MEMORY_KEEP, 1 - static_cast<double>(windows) / remembered_);
  if (memory_.size() < r.size())
    memory_.resize(r.size(), 0.0f);
  for (std::size_t lag = 0; lag < memory_.size(); ++lag) {
    const float now = lag < r.size() ? r[lag] : memory_[lag];
    memory_[lag] = static_cast<float>(keep * memory_[lag] + (1 - keep) * now);
  }
}

void TempoTracker::restart(const std::vector<float>& r, double period, int windows) {
  memory_.clear();
  remembered_ = 0;
  contrary_ = 0;
  contraryPulses_.clear();
  crossRhythm_ = false;
  remember(r, windows);
  followedSince_ = windowsRead_;
  period_ = period;
}

bool TempoTracker::pullsAway(double pulse, double share) {
  ++contrary_;
  auto same = std::find_if(contraryPulses_.begin(), contraryPulses_.end(),
                           [&](const ContraryPulse& c) { return sameTempo(c.period, pulse); });
  if (same == contraryPulses_.end())
    same = contraryPulses_.insert(contraryPulses_.end(), {pulse, 0});
  const int needed = windowsToChange(pulse, period_);
  if (needed < OCTAVE_WINDOWS || share < HELD)
    ++same->windows;
  // A pulse with no more periodicity in the window than the level itself wins only by lying
  // nearer the tempo a listener prefers: no new tempo.
  if (share >= 1)
    return false;
  // While the level keeps some periodicity of its own, windows that each pull elsewhere (a
  // pulse at 2.5 beats, then one at 1.5) are no new tempo: the pulse that takes over must have
  // won enough of them itself. Once the level has gone from the music, any run of them is.
  return same->windows >= needed || (share < GONE && contrary_ >= needed);
}

double TempoTracker::update(std::span<const float> onsets, double* periodicity,
                            const SnareCurves* snare) {
  ++windowsRead_;
  const Periodicity now = measurePeriodicity(onsets, frameRate_);
  if (periodicity)
    *periodicity = now.coefficient;
  if (now.period <= 0)
    return period_;
  double pulse = chooseLevel(now.r, now.period, frameRate_, period_);
  if (period_ <= 0) {
    const double across = crossMetreLevel(now.r, pulse, frameRate_);
    // A listener taps the level the snare's backbeat marks, where its hits say so clearly.
    const double backbeat = snare ? backbeatLevel(*snare, across, frameRate_) : 0;
    const double level = backbeat > 0 ? backbeat : across;
    restart(now.r, level, windowsRead_ == 1 ? FIRST_WINDOW_WEIGHT : 1);
    openingStrength_ = now.coefficient;
    crossRhythm_ = level == across && across != pulse;
    return period_;
  }
  // A level found beneath a cross-rhythm holds against the windows that pull back to it.
  if (crossRhythm_ && acrossFrom(pulse, period_) && crossesMetre(now.r, pulse, frameRate_))
    pulse = period_;
  const double atLevel = periodicityAt(now.r, period_), atPulse = periodicityAt(now.r, pulse);
  // The level's periodicity in the window as a share of the pulse's.
  const double share = atPulse > 0 ? atLevel / atPulse : 1;
  const bool levelPresent = share >= PRESENT;
  if (sameTempo(pulse, period_) || levelPresent)
    remember(now.r, 1);
  const double strongest = strongestPeriod(memory_, frameRate_);
  const LevelPreference& weighing =
      windowsRead_ - followedSince_ >= PROVEN_WINDOWS ? PROVEN_PREFERENCE : MEMORY_PREFERENCE;
  const double remembered =
      strongest > 0 ? chooseLevel(memory_, strongest, frameRate_, period_, weighing) : period_;
  const double level = correctsLevel(remembered, period_, frameRate_) ? remembered : period_;
  if (sameTempo(pulse, period_)) {
    contrary_ = 0;
    contraryPulses_.clear();
    if (!heldToTheOpening(pulse))
      period_ = sameTempo(pulse, level) ? pulse : refine(now.r, level);
  } else if (!pullsAway(pulse, share)) {
    // A window where the level has little periodicity of its own cannot place its peak: refined
    // there, the level would drift off until the pulse no longer looked related to it.
    period_ = levelPresent ? refine(now.r, level) : level;
  } else {
    // A new tempo: what came before says nothing about its level.
    restart(now.r, pulse, 1);
  }
  return period_;
}

}  // namespace engine::rhythm
