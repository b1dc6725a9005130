// Every song of the rendered catalogue maps, has its audio and passes the chart rules, and the
// catalogue keeps the difficulty ladder; the clips and effects the game loads are there too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "game/songs/songs_json.h"
#include "tools/chart_check/chart_check.h"

namespace chart_check {
namespace {

// An unset variable gives an empty root, since building a string from a null pointer is undefined.
// The paths are then relative to the working directory.
std::string assetRoot() {
  const char* root = std::getenv("FLICKBEAT_ASSET_ROOT");
  return root ? root : "";
}

// A file that cannot be opened gives an empty text and no exception, so callers rely on the ok()
// check after mapping to notice it.
std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Tiers count from 1 and build on each other: tier 3 has poum, diamond, tchic, left and right.
// Callers with a zero-based index must add 1.
std::vector<std::string> movesOfTier(std::size_t tier) {
  std::vector<std::string> moves = {"poum", "diamond"};
  if (tier >= 2)
    moves.push_back("tchic");
  if (tier >= 3)
    moves.insert(moves.end(), {"left", "right"});
  if (tier >= 4)
    moves.push_back("up");
  return moves;
}

TEST(tools_chart_check_shipped, EveryCatalogueSongMapsAndPasses) {
  const std::filesystem::path songs = std::filesystem::path(assetRoot()) / "Songs";
  const auto config = game::mapSongsConfig(readText(songs / "SongsConfig.json"));
  ASSERT_TRUE(config.ok()) << config.error << " (asset root: " << assetRoot() << ")";
  ASSERT_EQ(config.value->songTiers.size(), 4u);
  int count = 0, fixedTempo = 0, priced = 0;
  std::vector<SongDifficulty> ladder;
  std::set<std::pair<float, std::string>> tempoAndGenre;
  for (std::size_t t = 0; t < config.value->songTiers.size(); ++t) {
    for (const std::string& id : config.value->songTiers[t].songIds) {
      const auto song = game::mapSongData(readText(songs / (id + ".json")));
      ASSERT_TRUE(song.ok()) << id << ": " << song.error;
      EXPECT_EQ(song.value->id, id);
      const double seconds = oggSeconds((songs / (song.value->fileName + ".ogg")).string());
      // The flag that allows only one move per beat is set for the first tier alone.
      const Report r = checkSong(*song.value, movesOfTier(t + 1), t == 0, seconds);
      EXPECT_TRUE(r.ok()) << id << ": " << (r.errors.empty() ? "" : r.errors.front());
      // The first song listed in each of the first three tiers is the short one, so the order of
      // ids in the config matters. The fourth tier has none.
      const bool isShort = t < 3 && id == config.value->songTiers[t].songIds.front();
      // Songs are collected here and judged after the loops, because the ladder compares whole
      // tiers.
      ladder.push_back(
          {id, static_cast<int>(t + 1), isShort, r.movesPerMinute(), r.upsWithLongRun});
      EXPECT_TRUE(isShort ? seconds > 45 && seconds < 80 : seconds >= 120 && seconds <= 180)
          << id << " lasts " << seconds << " s";
      // insert() reports false when the pair is already in the set. Tempos are compared exactly,
      // so 120 and 120.5 count as different.
      EXPECT_TRUE(tempoAndGenre.insert({song.value->customBeatTrackBPM, song.value->genre}).second)
          << id << " repeats another song's tempo and genre";
      ++count;
      fixedTempo += song.value->usesCustomBeatTrack;
      priced += song.value->unlockWithDiamonds > 0;
    }
  }
  const Ladder difficulty = checkLadder(ladder);
  EXPECT_TRUE(difficulty.ok()) << difficulty.summary() << ": "
                               << (difficulty.errors.empty() ? "" : difficulty.errors.front());
  EXPECT_GE(count, 13);
  EXPECT_LE(fixedTempo, count - 2);  // at least two songs take their beats from the analysis
  EXPECT_GE(priced, 2);
  EXPECT_LE(priced, 3);
}

TEST(tools_chart_check_shipped, TheEffectsAndTutorialClipsExist) {
  const std::filesystem::path audio = std::filesystem::path(assetRoot()) / "Audio";
  for (const char* name : {"back", "three_hearts", "click_no", "click_ok", "click_confirm",
                           "success", "diamond_pickup", "click_muted", "lose_heart", "fireworks"}) {
    // The minimum length catches a clip that exists but holds next to no sound.
    EXPECT_GT(oggSeconds((audio / (std::string(name) + ".ogg")).string()), 0.05) << name;
  }
  // The tutorial runs at 100 beats per minute: 8 beats of intro, then a loop of whole beats.
  EXPECT_NEAR(oggSeconds((audio / "tutorial_intro.ogg").string()), 4.8, 1e-4);
  const double loop = oggSeconds((audio / "tutorial_loop.ogg").string());
  // A beat lasts 0.6 s. The small offset keeps a loop that is a hair short from wrapping: 9.59995
  // s would leave a remainder of 0.59995, but with the offset it leaves 0.00005.
  EXPECT_NEAR(std::fmod(loop + 1e-4, 0.6), 0.0, 1e-3);
}

}  // namespace
}  // namespace chart_check
