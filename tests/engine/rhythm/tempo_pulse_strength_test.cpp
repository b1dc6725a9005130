// The tempo level against windows whose pulse is not the level, fed to TempoTracker one at a
// time: a half-time stretch whose hi-hats still mark every beat keeps the beat however long it
// lasts, and a pulse with less periodicity than the level, chosen only for lying nearer the
// preferred tempo, is no new tempo; where the level's beats have gone, the music has moved on. A
// level followed for a minute is moved to another octave only where the bars favour it clearly.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/rhythm/tempo_tracker.h"
#include "tests/engine/rhythm/tempo_windows.h"

namespace engine::rhythm {
namespace {

using namespace tempowindows;

constexpr double BEAT_BPM = 160;

// A tracker that has chosen BEAT_BPM on an opening of plain beats.
TempoTracker trackerOnTheBeat() {
  TempoTracker tracker(FRAME_RATE);
  std::vector<float> opening = window(TempoTracker::FIRST_WINDOW_SECONDS);
  addHits(opening, 0, 60 / BEAT_BPM, 1.6f);
  EXPECT_NEAR(bpm(tracker.update(opening)), BEAT_BPM, 2);
  return tracker;
}

struct Case {
  const char* name;
  float beatPeak;   ///< the level's own beats in the windows, 0 where they have gone
  double bpmAfter;  ///< the tempo followed after the windows
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

class TempoHalfTimeTest : public testing::TestWithParam<Case> {};

// Fifty windows, longer than the half minute after which a half-time pulse may take over.
TEST_P(TempoHalfTimeTest, TakesTheSlowerPulseOnlyWhereTheBeatsHaveGone) {
  TempoTracker tracker = trackerOnTheBeat();
  double period = 0;
  for (int w = 0; w < 50; ++w) {
    std::vector<float> o = window(WINDOW_SECONDS);
    addHits(o, 0, 120 / BEAT_BPM, 1.6f);
    if (GetParam().beatPeak > 0)
      addHits(o, 0, 60 / BEAT_BPM, GetParam().beatPeak);
    period = tracker.update(o);
  }
  EXPECT_NEAR(bpm(period), GetParam().bpmAfter, 0.03 * GetParam().bpmAfter);
}

INSTANTIATE_TEST_SUITE_P(Curves, TempoHalfTimeTest,
                         testing::Values(Case{"HatsOnEveryBeat", 0.7f, BEAT_BPM},
                                         Case{"BeatsGone", 0, BEAT_BPM / 2}),
                         caseName);

class TempoWeakerPulseTest : public testing::TestWithParam<Case> {};

// Loud hits at 57.5 BPM with softer ones between them make a pulse at 115 BPM, unrelated to the
// level; over beats a little fainter still, the level keeps more periodicity than that pulse.
TEST_P(TempoWeakerPulseTest, RestartsOnlyForAPulseStrongerThanTheLevel) {
  constexpr double SLOW_BPM = 57.5;
  TempoTracker tracker = trackerOnTheBeat();
  double period = 0;
  for (int w = 0; w < 6; ++w) {
    std::vector<float> o = window(WINDOW_SECONDS);
    if (GetParam().beatPeak > 0)
      addHits(o, 0.01, 60 / BEAT_BPM, GetParam().beatPeak);
    addHits(o, 0.1, 60 / SLOW_BPM, 1.6f);
    addHits(o, 0.1 + 30 / SLOW_BPM, 60 / SLOW_BPM, 0.6f);
    period = tracker.update(o);
  }
  EXPECT_NEAR(bpm(period), GetParam().bpmAfter, 0.03 * GetParam().bpmAfter);
}

INSTANTIATE_TEST_SUITE_P(Curves, TempoWeakerPulseTest,
                         testing::Values(Case{"LevelStronger", 0.9f, BEAT_BPM},
                                         Case{"LevelGone", 0, 115}),
                         caseName);

// Bars of beats at 70 BPM, then bars with softer hits on every "and" as well.
struct ProvenCase {
  const char* name;
  int beatWindows;    ///< windows of beats alone before the "and"s come in
  float offBeatPeak;  ///< the "and"s' hits, against the beats' 1.6
  double bpmAfter;    ///< the tempo followed after sixty windows with them
};

void PrintTo(const ProvenCase& c, std::ostream* os) {
  *os << c.name;
}

class TempoProvenLevelTest : public testing::TestWithParam<ProvenCase> {};

TEST_P(TempoProvenLevelTest, MovesAProvenLevelOnlyForAClearOctave) {
  constexpr double SLOW_BPM = 70;
  const ProvenCase& c = GetParam();
  TempoTracker tracker(FRAME_RATE);
  std::vector<float> opening = window(TempoTracker::FIRST_WINDOW_SECONDS);
  addHits(opening, 0, 60 / SLOW_BPM, 1.6f);
  ASSERT_NEAR(bpm(tracker.update(opening)), SLOW_BPM, 2);
  for (int w = 0; w < c.beatWindows; ++w) {
    std::vector<float> o = window(WINDOW_SECONDS);
    addHits(o, 0, 60 / SLOW_BPM, 1.6f);
    tracker.update(o);
  }
  double period = 0;
  for (int w = 0; w < 60; ++w) {
    std::vector<float> o = window(WINDOW_SECONDS);
    addHits(o, 0, 60 / SLOW_BPM, 1.6f);
    addHits(o, 30 / SLOW_BPM, 60 / SLOW_BPM, c.offBeatPeak);
    period = tracker.update(o);
  }
  EXPECT_NEAR(bpm(period), c.bpmAfter, 0.03 * c.bpmAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, TempoProvenLevelTest,
    testing::Values(
        // A near tie between the two octaves: a level followed for a minute holds …
        ProvenCase{"NearTieAfterAMinute", 50, 0.66f, 70},
        // … one chosen moments ago is still corrected towards the preferred tempo …
        ProvenCase{"NearTieAtOnce", 0, 0.66f, 140},
        // … and even eighths favour the faster octave clearly.
        ProvenCase{"EvenEighthsAfterAMinute", 50, 1.6f, 140}),
    [](const testing::TestParamInfo<ProvenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::rhythm
