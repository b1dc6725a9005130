// The backbeat from the snare's strong hits, drawn by hand as accent curves: the level at which
// they land on every other beat and not on every one is found, and nothing is said where the
// hits are too few, an even stream, the kick's, or slower than a backbeat; where a pitched part
// hides them in the snare's band the percussive curve says it; the tempo tracker's
// first level then follows the backbeat over an even stream that runs twice as fast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/rhythm/backbeat.h"
#include "engine/rhythm/tempo_tracker.h"

namespace engine::rhythm {
namespace {

constexpr double FRAME_RATE = 44100.0 / 512;
constexpr double SECONDS = 30;
constexpr float FLOOR = 0.05f;

double periodOf(double bpm) {
  return 60 * FRAME_RATE / bpm;
}

std::vector<float> flat() {
  return std::vector<float>(static_cast<std::size_t>(SECONDS * FRAME_RATE), FLOOR);
}

// Adds hits of `height` every `beats` beats at `bpm`, from beat `from`, `count` of them (0: to
// the end), each three frames wide as a spectral flux draws them.
void addHits(std::vector<float>& curve, double bpm, double beats, double from, float height,
             int count = 0) {
  const double step = beats * periodOf(bpm);
  for (int k = 0; count == 0 || k < count; ++k) {
    const auto at = static_cast<int>(std::lround((from + k * beats) * periodOf(bpm)));
    if (at + 1 >= static_cast<int>(curve.size()) || step <= 0)
      break;
    for (int d = at > 0 ? -1 : 0; d <= 1; ++d)
      curve[at + d] = std::max(curve[at + d], d == 0 ? height : 0.5f * height);
  }
}

struct BackbeatCase {
  const char* name;
  double snareBpm;     ///< the tempo the snare's hits are counted in
  double snareEvery;   ///< beats between them
  int snareCount;      ///< 0: through the stretch
  double ghostEvery;   ///< beats between soft hits in the band (0: none)
  bool kickUnder;      ///< the low band's hits under the snare's, not between
  double judgedBpm;    ///< the level judged
  double expectedBpm;  ///< the backbeat's level, 0 for none
};

void PrintTo(const BackbeatCase& c, std::ostream* os) {
  *os << c.name;
}

class TempoBackbeatTest : public testing::TestWithParam<BackbeatCase> {};

TEST_P(TempoBackbeatTest, FindsTheLevelTheSnareMarks) {
  const BackbeatCase& c = GetParam();
  std::vector<float> mid = flat(), low = flat();
  // The kick between the snare's hits, as in a groove, or under each of them: then the mid
  // band's hits are its click.
  addHits(low, c.snareBpm, c.snareEvery, c.kickUnder ? 0 : c.snareEvery / 2, 1.0f, c.snareCount);
  if (c.ghostEvery > 0)
    addHits(mid, c.snareBpm, c.ghostEvery, c.ghostEvery / 2, 0.3f);
  addHits(mid, c.snareBpm, c.snareEvery, 0, 1.0f, c.snareCount);
  const double found = backbeatLevel({mid, low}, periodOf(c.judgedBpm), FRAME_RATE);
  if (c.expectedBpm > 0)
    EXPECT_NEAR(found, periodOf(c.expectedBpm), 0.01);
  else
    EXPECT_EQ(found, 0);
}

INSTANTIATE_TEST_SUITE_P(Curves, TempoBackbeatTest,
                         testing::Values(
                             // A snare on 2 and 4 at 90 BPM is every fourth beat of 180: 90 is the
                             // beat, judged from either level.
                             BackbeatCase{"OctaveAboveBackbeat", 90, 2, 0, 0, false, 180, 90},
                             BackbeatCase{"AtTheBackbeat", 90, 2, 0, 0, false, 90, 90},
                             // A snare on every other beat at 180 keeps 180 over its octave below.
                             BackbeatCase{"OctaveBelowBackbeat", 180, 2, 0, 0, false, 90, 180},
                             // Soft hits on every eighth do not hide the backbeat's strong ones.
                             BackbeatCase{"GhostNotesBetween", 90, 2, 0, 0.5, false, 180, 90},
                             // Hits on every beat mark no level.
                             BackbeatCase{"EvenStream", 120, 1, 0, 0, false, 120, 0},
                             // The mid band's share of a kick is not a snare.
                             BackbeatCase{"KickUnderEveryHit", 90, 2, 0, 0, true, 180, 0},
                             // A few bars of hits say nothing.
                             BackbeatCase{"TooFewHits", 90, 2, 8, 0, false, 180, 0},
                             // A hit every two seconds is once a bar at 120, not a backbeat at 60.
                             BackbeatCase{"SlowerThanABackbeat", 60, 2, 0, 0, false, 120, 0}),
                         [](const testing::TestParamInfo<BackbeatCase>& info) {
                           return info.param.name;
                         });

// A pitched part's stabs, loud in the snare's band nine and seven sixteenths apart, make the
// band's strongest hits irregular; the percussive curve, which a note does not lift across the
// spectrum, still shows the snare on 2 and 4.
TEST(TempoBackbeatTest, APitchedPartInTheBandLeavesThePercussiveCurveToSay) {
  std::vector<float> mid = flat(), low = flat(), percussive = flat();
  addHits(mid, 90, 4, 0.75, 1.0f);
  addHits(mid, 90, 4, 3, 1.0f);
  addHits(mid, 90, 2, 1, 0.4f);
  addHits(low, 90, 2, 0, 1.0f);
  addHits(percussive, 90, 2, 1, 1.0f);
  EXPECT_EQ(backbeatLevel({mid, low}, periodOf(180), FRAME_RATE), 0);
  EXPECT_NEAR(backbeatLevel({mid, low, percussive}, periodOf(180), FRAME_RATE), periodOf(90), 0.01);
}

// An even stream at 180 BPM whose neighbours pair up (loud, loud, soft, soft) has more
// periodicity one beat apart than two: alone it makes 180 the first level.
std::vector<float> pairedStream() {
  std::vector<float> onsets = flat();
  addHits(onsets, 180, 4, 0, 1.0f);
  addHits(onsets, 180, 4, 1, 1.0f);
  addHits(onsets, 180, 4, 2, 0.5f);
  addHits(onsets, 180, 4, 3, 0.5f);
  return onsets;
}

TEST(TempoTrackerBackbeatTest, TheFirstLevelFollowsTheBackbeatOverAFasterStream) {
  const std::vector<float> onsets = pairedStream();
  TempoTracker alone(FRAME_RATE);
  EXPECT_NEAR(alone.update(onsets), periodOf(180), 0.5);

  std::vector<float> mid = flat(), low = flat();
  addHits(mid, 90, 2, 1, 1.0f);
  addHits(low, 90, 2, 0, 1.0f);
  const SnareCurves snare{mid, low};
  TempoTracker withSnare(FRAME_RATE);
  EXPECT_NEAR(withSnare.update(onsets, nullptr, &snare), periodOf(90), 1.0);
}

}  // namespace
}  // namespace engine::rhythm
