// The tempo level held through windows of onset curve made by hand and fed to TempoTracker one
// at a time: where the level has next to no periodicity of its own, a half-time stretch over
// faint, loosely timed onsets must not walk it off until the half-time pulse no longer looks
// related and takes over at once; windows that each pull to a different pulse move it only once
// the level has gone from them; inside the opening stretch the first level was chosen on, a
// short window only refines it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/rhythm/tempo_tracker.h"
#include "tests/engine/rhythm/tempo_windows.h"

namespace engine::rhythm {
namespace {

using namespace tempowindows;

struct FaintCase {
  double faintBpm;  ///< the faint onsets' tempo, a little off the level's
};

class TempoLevelHoldTest : public testing::TestWithParam<FaintCase> {};

TEST_P(TempoLevelHoldTest, KeepsTheLevelThroughHalfTimeOverFaintOnsets) {
  constexpr double BEAT_BPM = 160;
  TempoTracker tracker(FRAME_RATE);
  std::vector<float> opening = window(TempoTracker::FIRST_WINDOW_SECONDS);
  addHits(opening, 0, 60 / BEAT_BPM, 1.6f);
  ASSERT_NEAR(bpm(tracker.update(opening)), BEAT_BPM, 2);

  // Ten windows, well short of the half minute a half-time pulse needs to take over.
  for (int w = 0; w < 10; ++w) {
    std::vector<float> o = window(WINDOW_SECONDS);
    addHits(o, 0, 120 / BEAT_BPM, 1.6f);
    addHits(o, 0.05, 60 / GetParam().faintBpm, 0.3f);
    EXPECT_NEAR(bpm(tracker.update(o)), BEAT_BPM, 0.03 * BEAT_BPM) << "window " << w;
  }
}

INSTANTIATE_TEST_SUITE_P(Curves, TempoLevelHoldTest,
                         testing::Values(FaintCase{153.5}, FaintCase{153}));

// Windows that each pull elsewhere, in turn (loudest hits every `spans` beats of the level).
struct PullCase {
  const char* name;
  double levelBpm;
  float beatPeak;             ///< hits on the level's beats too, or 0 where it has gone
  std::vector<double> spans;  ///< in turn, window by window
  double bpmAfter;            ///< the tempo followed after fourteen windows
};

class TempoPullTest : public testing::TestWithParam<PullCase> {};

TEST_P(TempoPullTest, ChangesOnlyForOnePulseOrWhereTheLevelHasGone) {
  const PullCase& c = GetParam();
  TempoTracker tracker(FRAME_RATE);
  std::vector<float> opening = window(TempoTracker::FIRST_WINDOW_SECONDS);
  addHits(opening, 0, 60 / c.levelBpm, 1.6f);
  ASSERT_NEAR(bpm(tracker.update(opening)), c.levelBpm, 2);

  double period = 0;
  for (int w = 0; w < 14; ++w) {
    std::vector<float> o = window(WINDOW_SECONDS);
    if (c.beatPeak > 0)
      addHits(o, 0, 60 / c.levelBpm, c.beatPeak);
    addHits(o, 0, c.spans[w % c.spans.size()] * 60 / c.levelBpm, 1.6f);
    period = tracker.update(o);
  }
  EXPECT_NEAR(bpm(period), c.bpmAfter, 0.03 * c.bpmAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, TempoPullTest,
    testing::Values(
        // Bars whose loudest hits repeat every 2.5 beats, then every 1.5, over beats that go
        // on: neither pulse holds long enough, so the beat stays.
        PullCase{"EachPullsElsewhere", 150, 0.6f, {2.5, 1.5}, 150},
        // The beat has gone, and 4:3 and half-time bars take turns: the music has moved on.
        PullCase{"LevelGone", 120, 0, {4 / 3.0, 2}, 90}),
    [](const testing::TestParamInfo<PullCase>& info) { return std::string(info.param.name); });

struct OpeningCase {
  const char* name;
  double pulseBpm;      ///< the short windows' pulse, a little off the opening's 120
  bool weakOpening;     ///< the opening's beats under loud random onsets: little periodicity
  double openingAfter;  ///< the tempo followed while the windows end inside the opening
};

void PrintTo(const OpeningCase& c, std::ostream* os) {
  *os << c.name;
}

// Onsets of random height in every frame, up to `peak`, the same from run to run.
void addNoise(std::vector<float>& o, float peak) {
  unsigned state = 12345;
  for (float& v : o) {
    state = state * 1664525u + 1013904223u;
    v += peak * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
}

class TempoOpeningTest : public testing::TestWithParam<OpeningCase> {};

// Inside the opening stretch the first level was chosen on, a short window's peak refines the
// level but does not move it by a tenth (unless the opening had little periodicity); past the
// opening, the same pulse is the tempo.
TEST_P(TempoOpeningTest, AShortWindowInsideTheOpeningOnlyRefinesTheLevel) {
  const OpeningCase& c = GetParam();
  TempoTracker tracker(FRAME_RATE);
  std::vector<float> opening = window(TempoTracker::FIRST_WINDOW_SECONDS);
  addHits(opening, 0, 0.5, 1.6f);
  if (c.weakOpening)
    addNoise(opening, 4.0f);
  double coefficient = 0;
  ASSERT_NEAR(bpm(tracker.update(opening, &coefficient)), 120, 2);
  ASSERT_EQ(coefficient < 0.2, c.weakOpening) << "the opening's periodicity " << coefficient;
  std::vector<float> o = window(WINDOW_SECONDS);
  addHits(o, 0, 60 / c.pulseBpm, 1.6f);
  double period = 0;
  for (int w = 0; w < 20; ++w)
    period = tracker.update(o);
  EXPECT_NEAR(bpm(period), c.openingAfter, 0.015 * c.openingAfter);
  for (int w = 0; w < 10; ++w)
    period = tracker.update(o);
  EXPECT_NEAR(bpm(period), c.pulseBpm, 0.015 * c.pulseBpm);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, TempoOpeningTest,
    testing::Values(OpeningCase{"TenthFaster", 132, false, 120},
                    OpeningCase{"TenthSlower", 109, false, 120},
                    OpeningCase{"Refinement", 124, false, 124},
                    // A level read on little periodicity is too rough to hold the windows to.
                    OpeningCase{"WeakOpening", 132, true, 132}),
    [](const testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::rhythm
