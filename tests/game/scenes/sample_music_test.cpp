// SampleMusic on the headless App: the loop plays at once and the catalogue's first song takes
// over once loaded; a song whose audio cannot be had, or an empty catalogue, leaves the loop.
#include "game/scenes/sample_music.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/headless/headless.h"
#include "engine/storage/assets.h"
#include "engine/storage/preference_store.h"
#include "game/songs/songs.h"
#include "tests/engine/rhythm/test_signals.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::testsignals::sine;
using engine::testsignals::wavBytes;

// Plays the sample music against a small asset tree written for each test and checks which clip
// ends up in the source. The files have to be in place before playSampleMusic is called; running
// frames then lets the song load and take over, or fail and leave the loop. The loop lasts half a
// second and the song a full one at the same rate, so the clip's frame count tells them apart.
class SampleMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown leaves the folder on disk, so files of an earlier run are cleared before new ones
    // are written.
    fs::remove_all(root);
    write("Audio/tutorial_loop.wav", wavBytes(sine(330, 0.5, 0.5, 22050), 22050, 1));
    engine::setPreferenceStore(engine::makeMemoryPreferenceStore());
    engine::setAssetRoot(root);
    Songs::resetForTests();
  }
  // The asset root is global; later tests expect the usual folder.
  void TearDown() override { engine::setAssetRoot("assets"); }
  void write(const std::string& file, const std::string& bytes) {
    // An output stream does not create missing folders, so the parent path is made first.
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file, std::ios::binary) << bytes;
  }
  void writeCatalogue() {
    write("Songs/SongsConfig.json", R"({"songTiers": [{"id": "TIER_1", "songIds": ["tune"]}]})");
    write("Songs/tune.json", R"({"id": "tune", "fileName": "Tune", "songName": "Tune"})");
  }
  nlohmann::json state(const SampleMusic& music) { return nlohmann::json::parse(music.describe()); }

  engine::HeadlessApp h = engine::makeHeadlessApp();
  // One folder per test: ctest runs the tests of this file side by side.
  fs::path root = fs::temp_directory_path() /
                  ("flickbeat_sample_music_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(SampleMusicTest, TheLoopPlaysAtOnceAndTheFirstSongTakesOver) {
  writeCatalogue();
  write("Songs/Tune.wav", wavBytes(sine(440, 0.5, 1.0, 22050), 22050, 1));
  SampleMusic& music = playSampleMusic();
  h.app->runFrames(1);
  ASSERT_NE(music.source(), nullptr);
  EXPECT_TRUE(music.source()->isPlaying());
  h.app->runFrames(3);
  EXPECT_EQ(SampleMusic::find(), &music);
  EXPECT_TRUE(music.playingSong());
  EXPECT_EQ(music.source()->clip()->frameCount(), 22050);  // the song's second, not the loop's half
  EXPECT_TRUE(music.source()->isPlaying());
  EXPECT_TRUE(music.source()->loop());
  const nlohmann::json s = state(music);
  EXPECT_EQ(s["song"], "Tune");
  EXPECT_EQ(s["fetch"], "done");
  EXPECT_EQ(s["playing"], "song");
  EXPECT_EQ(s["progress"], 1.0);
}

TEST_F(SampleMusicTest, WithoutTheSongsAudioOrAnySongTheLoopGoesOn) {
  writeCatalogue();
  engine::LogCapture log;
  SampleMusic& lost = playSampleMusic();
  h.app->runFrames(4);
  EXPECT_FALSE(lost.playingSong());
  // Half a second at 22050 Hz is 11025 frames: still the loop's clip.
  EXPECT_EQ(lost.source()->clip()->frameCount(), 11025);
  EXPECT_EQ(state(lost)["fetch"], "failed");
  // Four frames have run, so a count of 1 shows that the failure is not logged again each frame.
  EXPECT_EQ(log.count("Songs/Tune.ogg"), 1);
  lost.object().destroy();

  // Forgets the catalogue already read, so that removing its folder takes effect. The loop lies
  // under Audio and survives.
  Songs::resetForTests();
  fs::remove_all(root / "Songs");
  SampleMusic& alone = playSampleMusic();
  h.app->runFrames(4);
  EXPECT_EQ(alone.songFile(), "");
  EXPECT_TRUE(alone.source()->isPlaying());
  // With no song to ask for, the state is "none", distinct from the "failed" of a song whose audio
  // could not be had.
  EXPECT_EQ(state(alone)["fetch"], "none");
}

}  // namespace
}  // namespace game
