// Which song a game plays: the one the menu sent, else the last one played, else the first short
// song; an id the catalogue does not list plays the first song of the first tier instead.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/preference_store.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/controller/game_view_controller.h"
#include "game/progress/current_level.h"
#include "game/progress/user_data.h"
#include "game/songs/songs.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

class SongChoiceTest : public ::testing::Test {
 protected:
  GameWorld world;
};

TEST_F(SongChoiceTest, PrefersTheMenusSongThenTheLastPlayedThenTheFirstShortSong) {
  struct Case {
    const char* sent;
    const char* lastPlayed;
    std::string expected;
    std::string storedAfter;
  };
  const Case cases[] = {
      {"NeonDrive", "LazySunday", "NeonDrive", "NeonDrive"},
      {"", "LazySunday", "LazySunday", "LazySunday"},
      {"", "", Constants::SHORT_SONG_1, ""},
  };
  for (const Case& c : cases) {
    CurrentLevel::songId = c.sent;
    UserData::setLastPlayedLevel(c.lastPlayed);
    EXPECT_EQ(GameViewController::chooseSongId(), c.expected) << "sent \"" << c.sent << "\"";
    EXPECT_EQ(UserData::getLastPlayedLevel(), c.storedAfter) << "sent \"" << c.sent << "\"";
  }
}

TEST_F(SongChoiceTest, AnUnknownIdPlaysTheFirstSongOfTheFirstTierWithOneLogLine) {
  const SongData* known = GameViewController::songRecordFor("NeonDrive");
  ASSERT_NE(known, nullptr);
  EXPECT_EQ(known->id, "NeonDrive");
  const std::size_t before = world.log().lines().size();

  const SongData* played = GameViewController::songRecordFor("NoSuchSong");
  ASSERT_NE(played, nullptr);
  ASSERT_GT(Songs::getTierCount(), 0);
  EXPECT_EQ(played->id, Songs::getTierAt(0)->songIds.front());
  ASSERT_EQ(world.log().lines().size(), before + 1);
  EXPECT_NE(world.log().lines().back().text.find("NoSuchSong"), std::string::npos);
}

}  // namespace
}  // namespace game
