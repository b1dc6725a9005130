// The desktop output through SDL's dummy driver: a generated drum track plays, and each beat
// event is raised within one device buffer of the frames the device has taken at that beat.
// The loop runs frames until the clip ends, measuring in audio frames, never the wall clock.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/audio/audio.h"
#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"
#include "engine/platform/sdl_audio/sdl_audio_output.h"
#include "engine/rhythm/rhythm.h"
#include "tests/engine/rhythm/test_signals.h"

namespace engine {
namespace {

TEST(SdlOutputTest, BeatEventsFollowTheFramesTheDeviceHasTaken) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  HeadlessApp h = makeHeadlessApp();
  auto opened = SdlAudioOutput::open(512);
  ASSERT_NE(opened, nullptr);
  SdlAudioOutput* output = opened.get();
  setAudioOutput(std::move(opened));
  EXPECT_STREQ(output->driver(), "dummy");

  const auto track = testsignals::makeDrumTrack({.bpm = 150, .seconds = 3, .sampleRate = 48000});
  SceneObject& o = SceneObject::create("Music");
  auto& source = o.addComponent<AudioSource>();
  auto& player = o.addComponent<rhythm::RhythmPlayer>();
  auto& provider = o.addComponent<rhythm::RhythmEventProvider>();
  source.setClip(track.clip);
  auto data = std::make_shared<rhythm::RhythmData>();
  rhythm::BeatTrack& beats = data->AddBeatTrack();
  for (const rhythm::Beat& b : rhythm::analyzeClip(track.clip).beats)
    beats.add(b);
  player.setRhythmData(data);

  std::vector<double> lateFrames;
  provider.registerBeats([&](const rhythm::Beat& b) {
    lateFrames.push_back(source.time() * 48000 - b.timestamp * 48000);
  });
  const std::int64_t before = output->framesTaken();
  player.play();
  ASSERT_TRUE(h.app->runUntil([&] { return !source.isPlaying(); }, 1 << 30));
  h.app->runFrames(1);
  const std::int64_t taken = output->framesTaken() - before;
  EXPECT_GE(taken, track.clip->frameCount());
  EXPECT_LE(taken, track.clip->frameCount() + 3 * output->bufferFrames());

  ASSERT_GE(lateFrames.size(), track.beats.size() - 1);
  for (double late : lateFrames) {
    EXPECT_GE(late, 0);
    EXPECT_LE(late, output->bufferFrames());
  }
  setAudioOutput(nullptr);
}

}  // namespace
}  // namespace engine
