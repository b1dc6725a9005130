// The beat scores on hand-made beat lists: F within ±70 ms, and the tempo level and phase that
// tell a tracker twice too fast, half as fast, on the off-beat or two thirds late.
#include "tests/engine/rhythm/beat_scoring.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::beatscore {
namespace {

// 60 beats at 120 BPM from 1 s.
std::vector<double> grid(double period = 0.5, double offset = 0, int count = 60, double start = 1) {
  std::vector<double> beats;
  for (int i = 0; i < count; ++i)
    beats.push_back(start + offset + i * period);
  return beats;
}

struct ScoreCase {
  const char* name;
  std::vector<double> detected;
  double f;
  double level;
  double phase;  // < 0: not checked (meaningless off the beat's level)
};

class BeatScoringTest : public testing::TestWithParam<ScoreCase> {};

TEST_P(BeatScoringTest, ScoresTheDetectedBeatsAgainstTheGrid) {
  const ScoreCase& c = GetParam();
  const std::vector<double> reference = grid();
  EXPECT_NEAR(fMeasure(reference, c.detected), c.f, 0.02);
  EXPECT_NEAR(tempoRatio(reference, c.detected), c.level, 0.01);
  if (c.phase >= 0) {
    const double phase = meanPhase(reference, c.detected);
    EXPECT_NEAR(std::min(std::abs(phase - c.phase), 1 - std::abs(phase - c.phase)), 0, 0.01)
        << phase;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeatScoringTest,
    testing::Values(ScoreCase{"Exact", grid(), 1, 1, 0},
                    // Inside the window on every beat, outside on none.
                    ScoreCase{"SixtyMillisecondsLate", grid(0.5, 0.06), 1, 1, 0.12},
                    ScoreCase{"EightyMillisecondsLate", grid(0.5, 0.08), 0, 1, 0.16},
                    // Every beat found plus as many extra: precision 1/2, recall 1.
                    ScoreCase{"TwiceAsFast", grid(0.25, 0, 120), 2 / 3.0, 2, -1},
                    ScoreCase{"HalfAsFast", grid(1.0, 0, 30), 2 / 3.0, 0.5, -1},
                    ScoreCase{"OffBeat", grid(0.5, 0.25), 0, 1, 0.5},
                    ScoreCase{"TwoThirdsLate", grid(0.5, 1 / 3.0), 0, 1, 2 / 3.0},
                    ScoreCase{"Nothing", {}, 0, 0, -1}),
    [](const testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

TEST(BeatScoringTest, EachReferenceBeatMatchesOneDetectedBeatOnly) {
  // Two detections around every reference beat: one of each pair is extra.
  std::vector<double> doubled;
  for (double t : grid()) {
    doubled.push_back(t - 0.02);
    doubled.push_back(t + 0.02);
  }
  EXPECT_NEAR(fMeasure(grid(), doubled), 2 / 3.0, 1e-9);
  EXPECT_NEAR(meanOffset(grid(), grid(0.5, 0.03)), 0.03, 1e-9);
}

}  // namespace
}  // namespace engine::beatscore
