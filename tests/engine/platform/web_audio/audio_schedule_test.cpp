// AudioSchedule: the heard clock never goes back, blocks fill the lead and restart after a
// gap, frames heard follow the clock across gaps, and a mixer fed by the schedule reports the
// heard position, not its render head.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/mixer.h"
#include "engine/platform/web_audio/audio_schedule.h"

namespace engine {
namespace {

constexpr int RATE = 48000;
constexpr int BLOCK = 1024;
constexpr double BLOCK_SECONDS = static_cast<double>(BLOCK) / RATE;

int drain(AudioSchedule& s, double renderTime, std::vector<ScheduledBlock>* out = nullptr) {
  int n = 0;
  while (auto b = s.nextBlock(renderTime)) {
    if (out)
      out->push_back(*b);
    ++n;
  }
  return n;
}

TEST(AudioScheduleTest, ClockNeverGoesBackAndExtrapolatesOnlyAShortWhile) {
  struct Step {
    double contextTime, since, heard;
  };
  const Step steps[] = {
      {1.0, 0.01, 1.01},
      {1.0, 0.005, 1.01},   // an earlier reading of the same timestamp
      {1.0098, 0.0, 1.01},  // the timestamp stepped back by a fraction of a millisecond
      {1.02, -0.01, 1.02},  // a clock skew between the two readings counts as no time
      {1.03, 5.0, 1.03 + AudioSchedule::MAX_SINCE},  // a stale timestamp of a stopped context
      {1.04, 0.0, 1.03 + AudioSchedule::MAX_SINCE},
  };
  AudioSchedule s(RATE, BLOCK, 0.1);
  for (const Step& step : steps) {
    EXPECT_DOUBLE_EQ(s.advanceClock(step.contextTime, step.since), step.heard)
        << step.contextTime << " + " << step.since;
    EXPECT_DOUBLE_EQ(s.heardTime(), step.heard);
  }
}

TEST(AudioScheduleTest, BlocksFillTheLeadBackToBackAndRestartAfterAGap) {
  AudioSchedule s(RATE, BLOCK, 0.1);
  std::vector<ScheduledBlock> blocks;
  EXPECT_EQ(drain(s, 0.0, &blocks), 5);   // 5 blocks of 21.3 ms pass 100 ms
  EXPECT_EQ(drain(s, 0.0), 0);            // full
  EXPECT_EQ(drain(s, 0.05, &blocks), 3);  // up to 150 ms again
  ASSERT_EQ(blocks.size(), 8u);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_NEAR(blocks[i].when, static_cast<double>(i) * BLOCK_SECONDS, 1e-12) << i;
    EXPECT_EQ(blocks[i].firstFrame, static_cast<std::int64_t>(i) * BLOCK) << i;
    EXPECT_EQ(blocks[i].frames, BLOCK);
  }
  // A hidden tab: the queue ran out long ago; the next block starts just after now.
  blocks.clear();
  EXPECT_EQ(drain(s, 2.0, &blocks), 5);
  EXPECT_DOUBLE_EQ(blocks.front().when, 2.0 + AudioSchedule::RESTART_MARGIN);
  EXPECT_EQ(blocks.front().firstFrame, 8 * BLOCK);
  EXPECT_EQ(s.framesScheduled(), 13 * BLOCK);
}

TEST(AudioScheduleTest, FramesHeardFollowTheClockAcrossAGap) {
  AudioSchedule s(RATE, BLOCK, 0.1);
  drain(s, 0.0);  // 5 blocks from 0 s
  struct Probe {
    double heard;
    std::int64_t frames;
  };
  const Probe before[] = {{0.0, 0}, {0.05, 2400}, {5 * BLOCK_SECONDS + 0.01, 5 * BLOCK}};
  for (const Probe& p : before) {
    s.advanceClock(p.heard, 0);
    EXPECT_EQ(s.framesHeard(), p.frames) << p.heard;
    EXPECT_EQ(s.framesQueued(), s.framesScheduled() - p.frames) << p.heard;
  }
  drain(s, 1.0);  // restarts at 1.01 s
  const Probe after[] = {{0.9, 5 * BLOCK}, {1.02, 5 * BLOCK + 480}, {1.5, 10 * BLOCK}};
  for (const Probe& p : after) {
    s.advanceClock(p.heard, 0);
    EXPECT_EQ(s.framesHeard(), p.frames) << p.heard;
  }
  EXPECT_EQ(s.framesQueued(), 0);
}

// The web output's loop without the browser: the speaker lags the context's render time by
// 30 ms, frames come at 60 Hz, and the source's time is what has reached the speaker (to within
// two frames: the heard count rounds down, block start times add up in floating point).
TEST(AudioScheduleTest, AMixerFedByTheScheduleReportsTheHeardPosition) {
  Mixer mixer(RATE);
  const int voice = mixer.addVoice();
  mixer.setClip(voice,
                std::make_shared<AudioClip>("tone", RATE, 1, std::vector<float>(2 * RATE, 0.1f)));
  mixer.play(voice);
  AudioSchedule s(RATE, BLOCK, 0.1);
  std::vector<float> scratch(2 * BLOCK);
  const double firstBlock = 0.03 + AudioSchedule::RESTART_MARGIN;
  for (int frame = 0; frame < 90; ++frame) {
    const double heard = frame / 60.0;
    s.advanceClock(heard, 0);
    while (auto b = s.nextBlock(heard + 0.03))
      mixer.render(scratch.data(), b->frames);
    mixer.setOutputDelay(s.framesQueued());
    const double expected = std::max(0.0, heard - firstBlock);
    EXPECT_NEAR(mixer.time(voice), expected, 2.0 / RATE) << "frame " << frame;
  }
  EXPECT_GT(mixer.framesRendered(), s.framesHeard());  // the render head is really ahead
}

}  // namespace
}  // namespace engine
