// The judge's song clock. Over a whole song on a sound device whose crystal runs 1 % fast or slow
// (the headless output's clock rate), the judged time must stay on the frames the device has
// played; between reads of the player it never goes back, and a read after a seek takes the new
// position at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/gameplay/judge/audio_clock.h"
#include "tests/game/gameplay/judge/judge_world.h"

namespace game {
namespace {

class DeviceDriftTest : public ::testing::TestWithParam<double> {};

TEST_P(DeviceDriftTest, TheJudgedTimeFollowsTheFramesPlayedOverAWholeSong) {
  JudgeWorld w({.clipSeconds = 200, .deviceRate = GetParam()});
  w.start(makeChart({{16, "poum"}}, 0));
  w.frame();
  double worst = 0;
  float previous = w.judge->currentAudioTime;
  for (int i = 0; i < 190 * 60; ++i) {
    w.frame();
    worst = std::max(worst, std::abs(w.judge->currentAudioTime - w.player->time()));
    ASSERT_GE(w.judge->currentAudioTime, previous) << "frame " << i;
    previous = w.judge->currentAudioTime;
  }
  EXPECT_LE(worst, 0.005);
  EXPECT_NEAR(w.player->time(), 190 * GetParam(), 0.1);  // the device did drift
}

INSTANTIATE_TEST_SUITE_P(Rates, DeviceDriftTest, ::testing::Values(1.01, 0.99, 1.0));

TEST(AudioClockTest, NeverStepsBackOnAJitteryPosition) {
  AudioClock clock;
  clock.anchor(1.0, 10.0);
  double previous = clock.time();
  // A device that reports its position a buffer at a time: late by up to 40 ms, then caught up.
  for (int i = 1; i <= 600; ++i) {
    const double t = i / 60.0;
    const double position = 1.0 + std::floor(t / 0.04) * 0.04;
    const double now = clock.advance(10.0 + t, position);
    ASSERT_GT(now, previous) << "frame " << i;
    previous = now;
  }
  EXPECT_NEAR(clock.time(), 1.0 + 10.0 - 0.02, 0.03);  // on the positions' middle
  EXPECT_NEAR(clock.rate(), 1.0, 0.01);
}

TEST(AudioClockTest, CatchesUpAtOnceAfterAStalledFrame) {
  AudioClock clock;
  clock.anchor(0.5, 0);
  clock.advance(1.0 / 60, 0.5 + 1.0 / 60);
  // The frame clock counted a third of a second while the music played a whole one.
  EXPECT_DOUBLE_EQ(clock.advance(1.0 / 60 + 1.0 / 3, 1.5 + 1.0 / 60), 1.5 + 1.0 / 60);
}

TEST(AudioClockTest, AReadAfterASeekTakesThePositionAtOnce) {
  JudgeWorld w;
  w.start(makeChart({{16, "poum"}}, 0));
  w.runSeconds(5);
  w.player->setTime(1.0);
  w.judge->shouldQueryAudioTime = true;
  w.frame();
  EXPECT_NEAR(w.judge->currentAudioTime, w.player->time(), 1e-4);
  EXPECT_LT(w.judge->currentAudioTime, 1.1f);
}

}  // namespace
}  // namespace game
