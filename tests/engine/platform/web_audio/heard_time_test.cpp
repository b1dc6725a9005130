// Mixer::setOutputDelay: with the mix queued ahead of the speaker, a voice's time is the clip
// position heard now, through plays, seeks, pauses, loops and resampling; jumps show at once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/mixer.h"

namespace engine {
namespace {

// Renders a known number of frames into a mixer, sets how many of them are still queued, and
// compares each voice's time with the position worked out by hand. The fixture shares one mixer
// among the steps of a test, so frames rendered and the output delay carry over from step to step.
// At 48000 frames per second, 4800 frames are 0.1 s.
constexpr int RATE = 48000;

class HeardTimeTest : public ::testing::Test {
 protected:
  // Makes a mono clip of constant level, with its length counted in frames of the clip's own rate:
  // 0.1 s at 48000 gives 4800 frames.
  int voiceWith(double seconds, int clipRate = RATE, bool loop = false) {
    const int v = mixer.addVoice();
    const auto frames = static_cast<std::size_t>(seconds * clipRate);
    mixer.setClip(
        v, std::make_shared<AudioClip>("clip", clipRate, 1, std::vector<float>(frames, 0.1f)));
    mixer.setLoop(v, loop);
    return v;
  }
  // The mix is stereo, hence two floats for each frame.
  void render(int frames) {
    scratch.resize(2 * static_cast<std::size_t>(frames));
    mixer.render(scratch.data(), frames);
  }
  Mixer mixer{RATE};
  std::vector<float> scratch;
};

TEST_F(HeardTimeTest, TimeTrailsTheRenderHeadByTheDelay) {
  const int v = voiceWith(1.0);
  mixer.play(v);
  render(4800);
  struct Case {
    std::int64_t delay;
    double time;
  };
  // With 4800 frames rendered, a delay of 2400 leaves 2400 heard, or 0.05 s. A delay beyond what
  // was rendered stops at 0, and a negative one counts as none.
  const Case cases[] = {{0, 0.1}, {2400, 0.05}, {4800, 0.0}, {9600, 0.0}, {-5, 0.1}};
  for (const Case& c : cases) {
    mixer.setOutputDelay(c.delay);
    EXPECT_NEAR(mixer.time(v), c.time, 1e-9) << "delay " << c.delay;
  }
}

TEST_F(HeardTimeTest, SeeksShowAtOnceAndAPauseHoldsWhereItWasHeard) {
  const int v = voiceWith(1.0);
  mixer.play(v);
  render(4800);
  mixer.setOutputDelay(4800);
  mixer.setTime(v, 0.5);
  EXPECT_NEAR(mixer.time(v), 0.5, 1e-9);
  render(4800);
  mixer.pause(v);
  EXPECT_NEAR(mixer.time(v), 0.5, 1e-9);  // the frames after the seek are not heard yet
  render(4800);                           // silence for the paused voice
  // 14400 frames are rendered by now, so 7200 are heard: 2400 past the seek at frame 4800, which
  // gives 0.5 + 0.05.
  mixer.setOutputDelay(7200);
  EXPECT_NEAR(mixer.time(v), 0.55, 1e-9);
  // 12000 frames are heard, past the pause at frame 9600, so the time stays at 0.6.
  mixer.setOutputDelay(2400);
  EXPECT_NEAR(mixer.time(v), 0.6, 1e-9);
  mixer.stop(v);
  EXPECT_EQ(mixer.time(v), 0);
}

TEST_F(HeardTimeTest, LoopsAndResampledClipsCountInClipTime) {
  struct Case {
    const char* name;
    double seconds;
    int clipRate;
    bool loop;
    int rendered;
    std::int64_t delay;
    double time;
  };
  // Looped: 7200 - 1200 = 6000 frames heard, or 0.125 s, which wraps to 0.025 in a 0.1 s clip;
  // without the loop it stops at 0.1. At half rate, 2400 output frames are 0.05 s and cover 1200
  // clip frames.
  const Case cases[] = {
      {"looped", 0.1, RATE, true, 7200, 1200, 0.025},
      {"ended", 0.1, RATE, false, 7200, 1200, 0.1},
      {"ended, not heard yet", 0.1, RATE, false, 7200, 4800, 0.05},
      {"half rate", 1.0, RATE / 2, false, 4800, 2400, 0.05},
  };
  for (const Case& c : cases) {
    const int v = voiceWith(c.seconds, c.clipRate, c.loop);
    mixer.play(v);
    // Clears the delay left by the previous case, as the mixer is shared.
    mixer.setOutputDelay(0);
    render(c.rendered);
    mixer.setOutputDelay(c.delay);
    EXPECT_NEAR(mixer.time(v), c.time, 1e-9) << c.name;
    mixer.removeVoice(v);
  }
}

}  // namespace
}  // namespace engine
