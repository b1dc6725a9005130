// AudioSource and the Mixer on the headless clock: playback advances with the frames, a clip
// ends exactly at its length, sources mix with their volumes, and pause, stop, loop, seek and
// re-attaching behave as the game expects.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"
#include "tests/engine/rhythm/test_signals.h"

namespace engine {
namespace {

using testsignals::makeClip;

ClipPtr constantClip(float value, double seconds, int rate = 48000) {
  return makeClip(std::vector<float>(static_cast<std::size_t>(seconds * rate), value), rate);
}

class MixerSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto out = std::make_unique<ClockedAudioOutput>(48000);
    output = out.get();
    setAudioOutput(std::move(out));
    h.backend->setFrameLength(0.01);
  }
  void TearDown() override { setAudioOutput(nullptr); }
  AudioSource& newSource(ClipPtr clip) {
    auto& s = SceneObject::create("Source").addComponent<AudioSource>();
    s.setClip(std::move(clip));
    return s;
  }

  HeadlessApp h = makeHeadlessApp();
  ClockedAudioOutput* output = nullptr;
};

TEST_F(MixerSourceTest, PlaybackFollowsTheClockAndEndsExactlyAtTheClipLength) {
  AudioSource& s = newSource(constantClip(0.1f, 0.5));
  s.play();
  h.app->runFrames(25);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.25, 1e-9);
  h.app->runFrames(24);
  EXPECT_TRUE(s.isPlaying());
  h.app->runFrames(1);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_DOUBLE_EQ(s.time(), 0.5);  // stays at the end, as a finished clip
  s.play();                         // from the start again
  h.app->runFrames(10);
  EXPECT_NEAR(s.time(), 0.1, 1e-9);
}

TEST_F(MixerSourceTest, SourcesMixWithTheirVolumes) {
  output->setCapture(true);
  AudioSource& a = newSource(constantClip(0.2f, 1));
  AudioSource& b = newSource(constantClip(0.3f, 0.1));
  a.setVolume(0.5f);
  b.setVolume(2.0f);  // clamped to 1
  EXPECT_FLOAT_EQ(b.volume(), 1.0f);
  a.play();
  b.play();
  h.app->runFrames(20);
  const std::vector<float>& mix = output->captured();
  ASSERT_EQ(mix.size(), 2u * 48000 / 5);
  EXPECT_NEAR(mix[2 * 100], 0.1f + 0.3f, 1e-6);      // both, left
  EXPECT_NEAR(mix[2 * 100 + 1], 0.1f + 0.3f, 1e-6);  // both, right
  EXPECT_NEAR(mix[2 * 6000], 0.1f, 1e-6);            // b has ended
  a.setVolume(0);
  h.app->runFrames(1);
  EXPECT_EQ(mix.back(), 0.0f);
}

TEST_F(MixerSourceTest, PauseStopSeekLoopAndReattach) {
  AudioSource& s = newSource(constantClip(0.1f, 1.0));
  s.play();
  h.app->runFrames(30);
  s.pause();
  h.app->runFrames(30);
  EXPECT_NEAR(s.time(), 0.3, 1e-9);
  EXPECT_FALSE(s.isPlaying());
  s.play();
  h.app->runFrames(10);
  EXPECT_NEAR(s.time(), 0.4, 1e-9);
  s.setTime(0.9);
  s.setLoop(true);
  h.app->runFrames(20);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.1, 1e-9);  // looped
  const std::int64_t seeks = s.seekCount();
  s.setClip(s.clip());  // detach and re-attach: stops at 0
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0);
  EXPECT_GT(s.seekCount(), seeks);
  s.setTime(5);  // clamped to the clip
  EXPECT_DOUBLE_EQ(s.time(), 1.0);
  s.stop();
  EXPECT_EQ(s.time(), 0);
}

TEST_F(MixerSourceTest, ClipsAtAnotherRateAreResampledToTheirOwnClock) {
  AudioSource& s = newSource(constantClip(0.1f, 1.0, 22050));
  s.play();
  h.app->runFrames(50);
  EXPECT_NEAR(s.time(), 0.5, 1.0 / 22050);
  h.app->runFrames(50);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(MixerSourceTest, ADestroyedSourceFallsSilent) {
  output->setCapture(true);
  AudioSource& s = newSource(constantClip(0.5f, 2));
  s.play();
  h.app->runFrames(2);
  s.object().destroy();
  h.app->runFrames(2);
  EXPECT_EQ(output->captured().back(), 0.0f);
}

}  // namespace
}  // namespace engine
