// Every rendered song develops: at least 60 % of its four-bar blocks have no near-copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/songs/songs_json.h"
#include "tools/song_blocks/song_repetition.h"

namespace song_blocks {
namespace {

// With the variable unset the root is empty, so the config path starts at "/"; the assertion on
// the config prints the root to make that visible.
std::string assetRoot() {
  const char* root = std::getenv("FLICKBEAT_ASSET_ROOT");
  return root ? root : "";
}

TEST(tools_song_blocks_shipped, EverySongHasFewNearCopies) {
  std::ifstream in(assetRoot() + "/Songs/SongsConfig.json");
  std::ostringstream text;
  text << in.rdbuf();
  const auto config = game::mapSongsConfig(text.str());
  ASSERT_TRUE(config.ok()) << config.error << " (asset root: " << assetRoot() << ")";
  int measured = 0;
  for (const auto& tier : config.value->songTiers) {
    for (const std::string& id : tier.songIds) {
      const SongRepetition r = measureSong(assetRoot(), id);
      // The error comes before the share, because the counts mean something only for a song that
      // was measured.
      ASSERT_TRUE(r.error.empty()) << id << ": " << r.error;
      EXPECT_GE(r.share(), LEAST_DISTINCT_SHARE)
          << id << ": " << r.distinct << " of " << r.blocks << " blocks without a near-copy";
      ++measured;
    }
  }
  // An empty catalogue would skip both loops and pass, so a least number of songs is required.
  EXPECT_GE(measured, 13);
}

}  // namespace
}  // namespace song_blocks
