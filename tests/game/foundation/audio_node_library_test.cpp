// Sound effects and music fades: the effect table and loudness, sound nodes that outlive a scene
// change and go when their clip ends, overlapping requests, silent failures; fade timing, end
// volumes, zero durations and the choice of the fade's host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless.h"
#include "engine/storage/assets.h"
#include "game/foundation/audio_node_library.h"
#include "game/foundation/audio_source_extensions.h"
#include "tests/engine/rhythm/test_signals.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::testsignals::sine;

// Drives sound effects and music fades through a headless app whose clock moves in fixed 0.1 s
// frames. The effect tests write generated sine clips into a temporary asset folder, fill the
// static effect table with initialize, request effects, and then inspect the resulting nodes under
// the persistent scene. The table and its volume setting are static, so they are reset on both
// sides of each test. The fade tests need no files: they build a looping source in memory, start a
// fade and step the app while watching volume, play state and the routine count.
constexpr int RATE = 8000;
constexpr double FRAME = 0.1;

class AudioNodeLibraryTest : public ::testing::Test {
 protected:
  // The order matters: static state is cleared first, then a folder left by an interrupted run is
  // deleted, and only then does the asset root point at the new one. "Next" gets an empty builder,
  // so a scene change adds no objects that could disturb the node counts.
  void SetUp() override {
    AudioNodeLibrary::resetForTests();
    fs::remove_all(root);
    fs::create_directories(root / "Audio");
    engine::setAssetRoot(root);
    h.backend->setFrameLength(FRAME);
    h.app->scenes().registerScene("Next", [] {});
  }
  // The asset root and the effect table are global and outlive the fixture, so both are put back
  // here for the next test in the same process.
  void TearDown() override {
    AudioNodeLibrary::resetForTests();
    engine::setAssetRoot("assets");
    fs::remove_all(root);
  }
  void writeEffect(const std::string& name, double seconds) {
    // The stream is a temporary that closes at the end of this statement, so the whole clip is on
    // disk before the caller goes on to load it. The sine has amplitude 0.5, which the peak check
    // in the overlap test relies on.
    std::ofstream(root / "Audio" / (name + ".wav"), std::ios::binary)
        << engine::testsignals::wavBytes(sine(440, 0.5, seconds, RATE), RATE, 1);
  }
  // Looks only in the persistent scene, because effect nodes have to outlive the active one.
  // Objects already destroyed are skipped even if they are still listed as roots. The result keeps
  // root order, and the table test takes the last entry as the newest node.
  std::vector<engine::SceneObject*> nodes() const {
    std::vector<engine::SceneObject*> out;
    for (engine::SceneObject* root : h.app->scenes().persistentScene().roots()) {
      if (root->alive() && root->name() == "SFXAudioNode")
        out.push_back(root);
    }
    return out;
  }
  // One folder per test: ctest runs the tests of this file side by side.
  fs::path root = fs::temp_directory_path() /
                  ("flickbeat_sound_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  engine::HeadlessApp h = engine::makeHeadlessApp();
};

TEST_F(AudioNodeLibraryTest, EveryEffectPlaysItsOwnFileAtTheTableLoudness) {
  // The value column pins the numeric ids, which jump from 5 to 7. Loudness is listed rather than
  // computed because it is not simply 0.55 times the argument: the diamond pickup is called with
  // 0.65 and expects 0.33, while the product would be 0.3575.
  struct Row {
    SoundEffectId id;
    int value;
    std::string file;
    float argument;  // what the game's callers pass
    float loudness;
  };
  const std::vector<Row> rows = {
      {SoundEffectId::BACK, 0, "back", 1, 0.55f},
      {SoundEffectId::THREE_HEARTS, 1, "three_hearts", 1, 0.55f},
      {SoundEffectId::CLICK_NO, 2, "click_no", 1, 0.55f},
      {SoundEffectId::CLICK_OK, 3, "click_ok", 1, 0.55f},
      {SoundEffectId::CLICK_CONFIRM, 4, "click_confirm", 1, 0.55f},
      {SoundEffectId::SUCCESS, 5, "success", 1, 0.55f},
      {SoundEffectId::DIAMOND_PICKUP, 7, "diamond_pickup", 0.65f, 0.33f},
      {SoundEffectId::CLICK_MUTED, 8, "click_muted", 1, 0.55f},
      {SoundEffectId::LOSE_HEART, 9, "lose_heart", 1, 0.55f},
      {SoundEffectId::FIREWORKS, 10, "fireworks", 1, 0.44f},
  };
  for (const Row& row : rows)
    writeEffect(row.file, 0.5);
  AudioNodeLibrary::initialize();
  AudioNodeLibrary::initialize();  // again: replaces the rows, adds none
  EXPECT_EQ(AudioNodeLibrary::idToSoundInfo.size(), rows.size());

  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    EXPECT_EQ(static_cast<int>(row.id), row.value);
    // No frame runs inside this loop, so nodes from earlier rows stay alive and the count grows by
    // one per row. Comparing with the count before the call isolates the node that this row adds.
    const std::size_t before = nodes().size();
    AudioNodeLibrary::playNewInstanceOfSoundEffect(row.id, row.argument);
    // Fatal on purpose: without a new node, the back() below would return an older row's node or
    // read an empty vector.
    ASSERT_EQ(nodes().size(), before + 1);
    engine::SceneObject& node = *nodes().back();
    auto* source = node.getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_NE(node.getComponent<AudioPlayer>(), nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name(), "Audio/" + row.file + ".wav");
    EXPECT_NEAR(source->volume(), row.loudness, 1e-6);
    EXPECT_TRUE(source->isPlaying());
  }
}

TEST_F(AudioNodeLibraryTest, AnEffectPlaysOnAcrossASceneChangeAndItsNodeGoesWhenItEnds) {
  writeEffect("lose_heart", 0.55);
  AudioNodeLibrary::initialize();
  AudioNodeLibrary::playNewInstanceOfSoundEffect(SoundEffectId::LOSE_HEART, 1);
  ASSERT_EQ(nodes().size(), 1u);
  // Held as Ref because the loop below keeps asking about the node and its source after the frame
  // that destroys them; a plain pointer could not answer alive().
  engine::Ref<engine::SceneObject> node = nodes().front()->ref();
  engine::Ref<engine::AudioSource> source = node->getComponent<engine::AudioSource>();
  h.app->scenes().loadScene("Next");

  int framesAlive = 0;
  // The limit of 20 frames, 2 s, ends the loop even if the node is never removed, so the frame
  // count below fails instead of the test hanging.
  for (int frame = 0; frame < 20 && node.alive(); ++frame) {
    h.app->step();
    // Asked again after the step, since that step may have removed the node along with its source,
    // which must not be dereferenced then.
    if (node.alive()) {
      EXPECT_TRUE(source->isPlaying());
      ++framesAlive;
    }
  }
  EXPECT_EQ(h.app->scenes().activeScene().name(), "Next");
  // 0.55 s of clip on 0.1 s frames: the mix reaches its end in frame 6, which removes the node.
  EXPECT_EQ(framesAlive, 5);
  h.app->step();
  EXPECT_EQ(h.app->scenes().persistentScene().findRoot("SFXAudioNode"), nullptr);
  // A zero count shows that whatever waited for the clip's end has finished too, and did not stay
  // behind after its node.
  EXPECT_EQ(h.app->routines().count(), 0u);
}

TEST_F(AudioNodeLibraryTest, TheSameEffectTwiceInOneFramePlaysTwiceOverlapping) {
  writeEffect("click_ok", 0.3);
  AudioNodeLibrary::initialize();
  auto* output = dynamic_cast<engine::ClockedAudioOutput*>(&engine::audio().output());
  ASSERT_NE(output, nullptr);
  output->setCapture(true);
  // Remembers where the capture buffer stands, so only samples mixed after the two requests count
  // towards the peak.
  const std::size_t from = output->captured().size();

  AudioNodeLibrary::playNewInstanceOfSoundEffect(SoundEffectId::CLICK_OK, 1);
  AudioNodeLibrary::playNewInstanceOfSoundEffect(SoundEffectId::CLICK_OK, 1);
  ASSERT_EQ(nodes().size(), 2u);
  // One 0.1 s frame holds 44 periods of the 440 Hz tone, enough for the mix to reach its full
  // peak.
  h.app->step();
  output->setCapture(false);

  float peak = 0;
  for (std::size_t i = from; i < output->captured().size(); ++i)
    peak = std::max(peak, std::fabs(output->captured()[i]));
  // One copy peaks at 0.5 × 0.55; the two copies sound together.
  EXPECT_NEAR(peak, 2 * 0.5f * 0.55f, 0.02f);
  // Brings the total to 0.4 s, past the end of both 0.3 s clips, so both nodes must be gone.
  h.app->runFrames(3);
  EXPECT_TRUE(nodes().empty());
}

TEST_F(AudioNodeLibraryTest, NothingPlaysAndNothingIsLoggedWithoutARowAClipOrLoudness) {
  // Each case breaks a single condition and leaves the others met, so a silent result can be put
  // down to that condition alone.
  struct Case {
    std::string name;
    bool fillTable;
    bool writeClip;
    float sfxVolume;
    SoundEffectId id;
  };
  const std::vector<Case> cases = {
      {"table not filled", false, true, 0.55f, SoundEffectId::SUCCESS},
      {"clip missing", true, false, 0.55f, SoundEffectId::SUCCESS},
      {"effects silenced", true, true, 0, SoundEffectId::SUCCESS},
      {"unused id 6", true, true, 0.55f, static_cast<SoundEffectId>(6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioNodeLibrary::resetForTests();
    // Deletes the clip left by the previous case; otherwise "clip missing" would find the file
    // written for "table not filled". Removing a file that does not exist is no error.
    fs::remove(root / "Audio" / "success.wav");
    if (c.writeClip)
      writeEffect("success", 0.5);
    if (c.fillTable)
      AudioNodeLibrary::initialize();
    // Set after the reset and the table fill, so neither of them can overwrite the case's volume.
    AudioNodeLibrary::sfxVolume = c.sfxVolume;

    // Capturing starts after the setup, so only lines logged by the request and the following
    // frame can fail the case.
    engine::LogCapture log;
    AudioNodeLibrary::playNewInstanceOfSoundEffect(c.id, 1);
    h.app->step();
    EXPECT_TRUE(nodes().empty());
    EXPECT_TRUE(log.lines().empty());
  }
}

// Any component other than the source can host a fade.
class Host : public engine::Component {};

// Fixture for the fades. It resets no static state and touches no asset folder, because its
// sources get their clips directly. Tests choose through music() whether a component that can host
// the fade sits beside the source.
class AudioSourceExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override { h.backend->setFrameLength(FRAME); }
  // A looping source, so only a fade stops it.
  engine::AudioSource& music(float volume, bool playing, bool withHost = true) {
    engine::SceneObject& object = engine::SceneObject::create("Music");
    auto& source = object.addComponent<engine::AudioSource>();
    if (withHost)
      object.addComponent<Host>();
    source.setClip(engine::testsignals::makeClip(sine(220, 0.5, 1.0, RATE), RATE));
    source.setLoop(true);
    source.setVolume(volume);
    if (playing)
      source.play();
    return source;
  }
  engine::HeadlessApp h = engine::makeHeadlessApp();
};

TEST_F(AudioSourceExtensionsTest, FadeOutTakesItsDurationWhateverTheStartThenRestoresTheVolume) {
  struct Case {
    float start;
    float duration;
  };
  // Without this frame the frame time would still be 0, and the fade's first step, taken inside
  // the call, could not lower the volume.
  h.app->step();  // a frame has run, so the frame time is 0.1 s
  for (const Case& c : std::vector<Case>{{1.0f, 1.0f}, {0.4f, 1.0f}, {0.8f, 0.5f}}) {
    SCOPED_TRACE(std::to_string(c.start) + " over " + std::to_string(c.duration));
    engine::AudioSource& source = music(c.start, true);
    const double begin = h.app->time().time();
    AudioSourceExtensions::FadeOut(source, c.duration);
    float last = c.start;
    // The time limit of three durations lets a fade that never stops fail the checks below instead
    // of looping forever. The first pass runs before any step, so FadeOut itself must already have
    // lowered the volume.
    while (source.isPlaying() && h.app->time().time() - begin < 3 * c.duration) {
      EXPECT_LT(source.volume(), last);
      last = source.volume();
      h.app->step();
    }
    EXPECT_FALSE(source.isPlaying());
    // One frame of tolerance, since a fade can end only on a frame boundary. Starting at 0.4 must
    // take the same 1 s as starting at 1.0, so the step has to scale with the starting volume.
    EXPECT_NEAR(h.app->time().time() - begin, c.duration, FRAME + 1e-6);
    EXPECT_FLOAT_EQ(source.volume(), c.start);
    EXPECT_EQ(source.time(), 0.0);  // stopped, not paused
  }
}

TEST_F(AudioSourceExtensionsTest, FadeOutAtVolumeZeroStopsAtOnceAndLeavesZero) {
  engine::AudioSource& source = music(0, true);
  // No frame is stepped before the checks, so the stop has to happen inside the call. Zero is both
  // the starting volume and the one put back.
  AudioSourceExtensions::FadeOut(source, 1.0f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.volume(), 0.0f);
}

TEST_F(AudioSourceExtensionsTest, FadeInStartsFromZeroAndAlwaysEndsAtOne) {
  struct Case {
    float volume;
    bool playing;
  };
  h.app->step();
  // The rows cover silent, half-way and full volume, both playing and stopped. A source already
  // playing at 1.0 must drop to 0 first, or the 0.1 limit below fails.
  for (const Case& c : std::vector<Case>{{0, false}, {0.3f, true}, {1.0f, true}, {1.0f, false}}) {
    SCOPED_TRACE(std::to_string(c.volume) + (c.playing ? " playing" : " stopped"));
    engine::AudioSource& source = music(c.volume, c.playing);
    const double begin = h.app->time().time();
    AudioSourceExtensions::FadeIn(source, 1.0f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_LE(source.volume(), 0.1f + 1e-6f);  // from 0, one frame's step in
    while (source.volume() < 1 && h.app->time().time() - begin < 3) {
      h.app->step();
    }
    // Compared exactly: ten float steps of 0.1 need not add up to 1, so the fade has to finish on
    // 1 itself without overshooting.
    EXPECT_EQ(source.volume(), 1.0f);
    EXPECT_NEAR(h.app->time().time() - begin, 1.0, FRAME + 1e-6);
    EXPECT_TRUE(source.isPlaying());
  }
}

TEST_F(AudioSourceExtensionsTest, AFadeOfNoDurationEndsAtOnce) {
  // Before the first frame the frame time is 0 as well: 0 / 0 must not reach the volume.
  for (float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    engine::AudioSource& fading = music(0.7f, true);
    AudioSourceExtensions::FadeOut(fading, duration);
    EXPECT_FALSE(fading.isPlaying());
    EXPECT_FLOAT_EQ(fading.volume(), 0.7f);

    engine::AudioSource& rising = music(0.2f, false);
    AudioSourceExtensions::FadeIn(rising, duration);
    EXPECT_TRUE(rising.isPlaying());
    EXPECT_EQ(rising.volume(), 1.0f);
    EXPECT_EQ(h.app->routines().count(), 0u);
  }
}

TEST_F(AudioSourceExtensionsTest, WithoutAnEnabledComponentBesideTheSourceNoFadeHappens) {
  h.app->step();
  for (bool disabledHost : {false, true}) {
    SCOPED_TRACE(disabledHost ? "host disabled" : "source alone");
    engine::AudioSource& playing = music(0.6f, true, false);
    engine::AudioSource& stopped = music(0.6f, false, false);
    // The host is added after the source and disabled before the fade is requested, so at that
    // moment the source has a neighbour but none that is enabled.
    if (disabledHost) {
      playing.object().addComponent<Host>().setEnabled(false);
      stopped.object().addComponent<Host>().setEnabled(false);
    }
    AudioSourceExtensions::FadeOut(playing, 0.5f);
    AudioSourceExtensions::FadeIn(stopped, 0.5f);
    // Ten frames make 1 s, twice the fade's length, so a fade that had started would have shown in
    // the volume or the play state by now.
    h.app->runFrames(10);
    EXPECT_TRUE(playing.isPlaying());
    EXPECT_FLOAT_EQ(playing.volume(), 0.6f);
    EXPECT_FALSE(stopped.isPlaying());
    EXPECT_FLOAT_EQ(stopped.volume(), 0.6f);
  }
}

TEST_F(AudioSourceExtensionsTest, TheFadeRunsOnTheFirstEnabledComponentBesideTheSource) {
  h.app->step();
  engine::AudioSource& source = music(1.0f, true, false);
  // Component order is now source, disabled host, enabled host. The fade must pass over the first
  // two.
  source.object().addComponent<Host>().setEnabled(false);
  auto& host = source.object().addComponent<Host>();
  AudioSourceExtensions::FadeOut(source, 1.0f);
  h.app->runFrames(3);
  host.stopAllRoutines();  // the fade goes with its host's routines
  const float held = source.volume();
  // Another second would be enough to finish the fade. An unchanged volume therefore shows that it
  // ran on this host and on nothing else, and the last check shows that it had begun before being
  // stopped.
  h.app->runFrames(10);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.volume(), held);
  EXPECT_LT(held, 1.0f);
}

}  // namespace
}  // namespace game
