// The desktop output through SDL's dummy driver: a generated drum track plays, and each beat
// event is raised within one device buffer of the frames the device has taken at that beat.
// The loop runs frames until the clip ends, measuring in audio frames, never the wall clock.
// The output tells the mixer that its sound is heard one device buffer late, and a probe of
// ALSA without a sound card prints nothing of ALSA's own, only our one line.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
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

TEST(SdlOutputTest, TheMixerHearsTheDeviceBufferLate) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto output = SdlAudioOutput::open(1024);
  ASSERT_NE(output, nullptr);
  Mixer mixer(output->sampleRate());
  output->start(mixer);
  EXPECT_EQ(mixer.outputDelay(), output->bufferFrames());
  EXPECT_GT(mixer.outputDelay(), 0);
  output->stop();
  EXPECT_EQ(mixer.outputDelay(), 0);  // nothing is left playing late
}

// Everything written to the process's stderr while `run` runs.
template <class Run>
std::string stderrOf(Run run) {
  std::FILE* capture = std::tmpfile();
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(capture), STDERR_FILENO);
  run();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string text;
  std::rewind(capture);
  for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture))
    text += static_cast<char>(c);
  std::fclose(capture);
  return text;
}

TEST(SdlOutputTest, AnAlsaProbeWithoutASoundCardPrintsOnlyOurLine) {
  SDL_setenv("SDL_AUDIODRIVER", "alsa", 1);
  LogCapture log;
  std::unique_ptr<SdlAudioOutput> output;
  const std::string printed = stderrOf([&] { output = SdlAudioOutput::open(); });
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
  // On a machine with a sound card ALSA opens and there is nothing to say.
  const bool fellBack = std::string(output->driver()) == "dummy";
  EXPECT_EQ(log.count("Audio: no sound device"), fellBack ? 1 : 0);
}

}  // namespace
}  // namespace engine
