// The volume tween: a fade moves the source's volume, and so the mix, frame by frame to its end
// value; the tween dies with its source.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"
#include "tests/engine/rhythm/test_signals.h"

namespace engine {
namespace {

class AudioTweensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto out = std::make_unique<ClockedAudioOutput>(48000);
    output = out.get();
    setAudioOutput(std::move(out));
    h.backend->setFrameLength(0.01);
  }
  void TearDown() override {
    tween::resetForTests();
    setAudioOutput(nullptr);
  }
  AudioSource& playingSource(float sample) {
    auto& s = SceneObject::create("Music").addComponent<AudioSource>();
    s.setClip(testsignals::makeClip(std::vector<float>(48000, sample), 48000));
    s.play();
    return s;
  }

  HeadlessApp h = makeHeadlessApp();
  ClockedAudioOutput* output = nullptr;
};

TEST_F(AudioTweensTest, AFadeMovesTheVolumeAndTheMixToItsEnd) {
  AudioSource& s = playingSource(0.5f);
  s.setVolume(0.2f);
  const Tween fade = fadeVolumeTo(s, 1.0f, 0.1f).setEase(Ease::LINEAR);
  h.app->runFrames(5);
  EXPECT_NEAR(s.volume(), 0.6f, 0.02f);  // halfway, from the volume at the call
  h.app->runFrames(5);
  EXPECT_NEAR(s.volume(), 1.0f, 1e-5f);
  output->setCapture(true);
  h.app->runFrames(1);
  EXPECT_FALSE(fade.isActive());
  EXPECT_NEAR(output->captured().back(), 0.5f, 1e-6);  // the mix plays at the end volume
}

TEST_F(AudioTweensTest, AFadeOutSilencesTheMixAndStopsWithItsSource) {
  AudioSource& s = playingSource(0.5f);
  fadeVolumeTo(s, 0.0f, 0.05f);
  h.app->runFrames(5);
  EXPECT_EQ(s.volume(), 0.0f);
  output->setCapture(true);
  h.app->runFrames(1);
  EXPECT_EQ(output->captured().back(), 0.0f);

  AudioSource& other = playingSource(0.5f);
  const Tween cut = fadeVolumeTo(other, 0.0f, 1.0f);
  other.object().destroy();
  h.app->runFrames(1);
  EXPECT_FALSE(cut.isActive());
}

}  // namespace
}  // namespace engine
