// A level whose own lag is strong but whose multiples miss the beat, drawn by hand as a curve's
// mean lagged products: the pulse 3:2 across it is taken as the beat where its grid holds over
// the bars, and a level whose grid holds keeps its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/rhythm/tempo_estimator.h"

namespace engine::rhythm {
namespace {

constexpr double FRAME_RATE = 44100.0 / 512;

struct CrossCase {
  const char* name;
  int beat;       ///< frames between the beats the products peak on
  float atBeats;  ///< product at each multiple of the beat
  int stray;      ///< a lag off the beat's grid with a product of its own (0: none)
  float atStray;  ///< that product
  double level;   ///< the level judged, frames
  bool crosses;   ///< whether it is a cross-rhythm
  double chosen;  ///< the level taken instead (or itself)
};

// Seven seconds of lags, with peaks three frames wide as a spectral flux draws them.
std::vector<float> products(const CrossCase& c) {
  std::vector<float> r(static_cast<std::size_t>(7 * FRAME_RATE), 0.0f);
  auto peak = [&](int lag, float value) {
    for (int d = -1; d <= 1; ++d)
      r[lag + d] = std::max(r[lag + d], d == 0 ? value : 0.5f * value);
  };
  for (int lag = c.beat; lag + 1 < static_cast<int>(r.size()); lag += c.beat)
    peak(lag, c.atBeats);
  if (c.stray > 0)
    peak(c.stray, c.atStray);
  return r;
}

class CrossMetreTest : public testing::TestWithParam<CrossCase> {};

TEST_P(CrossMetreTest, TakesThePulseWhoseGridHolds) {
  const CrossCase& c = GetParam();
  const std::vector<float> r = products(c);
  EXPECT_EQ(crossesMetre(r, c.level, FRAME_RATE), c.crosses);
  EXPECT_NEAR(crossMetreLevel(r, c.level, FRAME_RATE), c.chosen, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Products, CrossMetreTest,
    testing::Values(
        // A beat every 40 frames (129 BPM) and a stronger lone lag at 60: the 86 BPM level
        // lines up with only every other beat, so the beat half as fast again is taken.
        CrossCase{"StrayLagOverBeat", 40, 0.5f, 60, 0.7f, 60, true, 40},
        // The same with the lone lag at 191 BPM: half as fast again (287 BPM) is too fast to be
        // the beat, so its octave below (144 BPM) is taken.
        CrossCase{"FasterOutOfRange", 18, 0.5f, 27, 0.7f, 27, true, 36},
        // The level's multiples are all beats: it is the beat, whatever lies 3:2 across it.
        CrossCase{"SteadyBeat", 60, 0.5f, 40, 0.7f, 60, false, 60},
        CrossCase{"NoStray", 40, 0.5f, 0, 0, 40, false, 40}),
    [](const testing::TestParamInfo<CrossCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::rhythm
