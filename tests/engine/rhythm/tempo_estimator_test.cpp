// The tempo level chosen on onset curves made by hand: eighth notes whose beats carry an accent
// are counted at the accented beat, a listener's tempo, not at the eighths.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/rhythm/tempo_estimator.h"

namespace engine::rhythm {
namespace {

constexpr double FRAME_RATE = 44100.0 / 512;

struct LevelCase {
  const char* name;
  double bpm;     ///< of the accented beat
  float onBeat;   ///< onset on each beat
  float offBeat;  ///< onset on each eighth between beats
};

// Eight seconds of onset curve: onsets three frames wide, as a spectral flux draws a hit, on
// the beats and halfway between them.
std::vector<float> eighths(const LevelCase& c) {
  std::vector<float> o(static_cast<std::size_t>(8 * FRAME_RATE), 0.0f);
  const double eighth = 30 * FRAME_RATE / c.bpm;
  for (int k = 0; (k + 1) * eighth < o.size(); ++k) {
    const auto at = static_cast<std::size_t>(std::lround(k * eighth)) + 1;
    const float peak = k % 2 == 0 ? c.onBeat : c.offBeat;
    o[at - 1] += 0.5f * peak;
    o[at] += peak;
    o[at + 1] += 0.5f * peak;
  }
  return o;
}

class TempoLevelTest : public testing::TestWithParam<LevelCase> {};

TEST_P(TempoLevelTest, CountsTheAccentedBeat) {
  const LevelCase& c = GetParam();
  const double period = estimatePeriod(eighths(c), FRAME_RATE, 0);
  ASSERT_GT(period, 0);
  EXPECT_NEAR(60 * FRAME_RATE / period, c.bpm, 0.02 * c.bpm);
}

INSTANTIATE_TEST_SUITE_P(Curves, TempoLevelTest,
                         testing::Values(
                             // Off-beats nearly as strong as the beats: twice the tempo is even
                             // enough to pass for the beat, yet a listener taps the accents.
                             LevelCase{"AccentedEighths85", 85, 1.6f, 1.0f},
                             LevelCase{"AccentedEighths95", 95, 1.6f, 1.0f},
                             LevelCase{"AccentedEighths80", 80, 2.0f, 1.0f}),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                           return std::string(info.param.name);
                         });

// Eight bars of a soft groove at 96 BPM, sixteenth by sixteenth: bells on every eighth, hi-hats
// on the eighths between the beats, a kick on 1 and on the "and" of 3, a snare on 3. Its
// strongest periodicity is the half bar, kick to snare; the eighths recur more evenly than the
// beats (the kick on the "and" of 3 lands on an eighth, not on a beat), yet a listener taps the
// beat the half bar falls in two, not the eighths it falls in four.
std::vector<float> softGroove(double bpm) {
  constexpr float BELL = 0.3f, HAT = 0.4f, KICK = 1.0f, SNARE = 1.0f;
  std::vector<float> steps(16, 0.0f);
  for (int s = 0; s < 16; s += 2)
    steps[s] += BELL;
  for (int s = 2; s < 16; s += 4)
    steps[s] += HAT;
  steps[0] += KICK;
  steps[10] += KICK;
  steps[8] += SNARE;
  const double sixteenth = 15 * FRAME_RATE / bpm;
  std::vector<float> o(static_cast<std::size_t>(8 * 4 * 60 / bpm * FRAME_RATE), 0.0f);
  for (int k = 0; (k + 1) * sixteenth < o.size(); ++k) {
    const auto at = static_cast<std::size_t>(std::lround(k * sixteenth)) + 1;
    const float peak = steps[k % 16];
    o[at - 1] += 0.5f * peak;
    o[at] += peak;
    o[at + 1] += 0.5f * peak;
  }
  return o;
}

TEST(TempoHalfBarTest, CountsTheBeatTheHalfBarFallsInTwo) {
  const double period = estimatePeriod(softGroove(96), FRAME_RATE, 0);
  ASSERT_GT(period, 0);
  EXPECT_NEAR(60 * FRAME_RATE / period, 96, 2);
}

}  // namespace
}  // namespace engine::rhythm
