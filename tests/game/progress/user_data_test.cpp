// UserData and CurrentLevel: results, diamonds, days, the hand-over record.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/services.h"
#include "engine/storage/memory_preference_store.h"
#include "engine/storage/preference_store.h"
#include "game/gameplay/constants.h"
#include "game/progress/current_level.h"
#include "game/progress/user_data.h"

namespace game {
namespace {

// Checks how player progress is saved and judged: best scores, diamonds, play counts and the day
// of the last game, then the static CurrentLevel record and the text of the preference keys. Each
// fixture test starts on an empty in-memory store with the local date pinned, and setToday moves
// that date within a test. Results are often read twice, through UserData and by raw key from the
// store, so a renamed key fails even when the getter and setter still agree. Several UserData
// queries also write, so the order of calls within a test matters.
class UserDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setPreferenceStore(engine::makeMemoryPreferenceStore());
    setToday(2024, 3, 15);
  }
  // The clock override is global, so it is lifted here to give later tests the real time again.
  void TearDown() override { engine::setLocalNowOverride(std::nullopt); }
  static void setToday(int y, int m, int d) {
    engine::LocalDateTime now;
    now.year = y;
    now.month = m;
    now.day = d;
    // The last minute of the day: a day number that rounded up to the next day would show in the
    // date tests.
    now.hour = 23;
    now.minute = 59;
    engine::setLocalNowOverride(now);
  }
};

TEST_F(UserDataTest, FreshInstallReadsDefaults) {
  EXPECT_EQ(UserData::getLastPlayedLevel(), "");
  EXPECT_EQ(UserData::getLastDatePlayed(), 0);
  EXPECT_EQ(UserData::getCurrentDiamondCount(), 0);
  EXPECT_TRUE(UserData::isNewLevel("FirstFlick"));
  const Score best = UserData::getCurrentBestForLevel("FirstFlick");
  EXPECT_EQ(best.hearts, 0);
  EXPECT_EQ(best.accuracy, 0.0f);
}

TEST_F(UserDataTest, BestScoreRules) {
  struct Step {
    int hearts;
    float accuracy;
    bool best;
  };
  // Each row is judged against the best stored by the rows before it.
  const Step steps[] = {
      {0, 0.0f, false},                    // no result at all is not beaten by 0 / 0
      {0, 0.1f, true},                     // a 0-heart result with some accuracy is
      {3, 0.8f, true},  {3, 0.8f, false},  // equal is not better
      {3, 0.81f, true},                    // strictly higher accuracy with as many hearts
      {2, 1.0f, false},                    // fewer hearts lose whatever the accuracy
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.hearts) + " hearts at " + std::to_string(s.accuracy));
    // The call does more than compare: when it returns true the score has also been stored, and
    // the next row is judged against it. After {3, 0.8} is accepted, the same score is refused and
    // 0.81 is accepted.
    EXPECT_EQ(UserData::isBestScoreForLevel(Score(s.hearts, s.accuracy), "Song"), s.best);
  }
  // The loop never calls a setter, so 3 hearts at 0.81 can only come from the accepted steps. The
  // refused {2, 1.0} came last and left nothing behind.
  const Score best = UserData::getCurrentBestForLevel("Song");
  EXPECT_EQ(best.hearts, 3);
  EXPECT_FLOAT_EQ(best.accuracy, 0.81f);
  EXPECT_EQ(engine::prefs().getInt("heartsfor_Song", -1), 3);
  EXPECT_FLOAT_EQ(engine::prefs().getFloat("accuracyfor_Song", -1), 0.81f);
}

TEST_F(UserDataTest, TwoHeartsAtFullAccuracyDoNotBeatThreeAtHalf) {
  // Puts the best in place directly, so the refusal below rests on the heart count alone: 2
  // against 3, although the accuracy is twice as high.
  UserData::setBestForLevel(Score(3, 0.5f), "Song");
  EXPECT_FALSE(UserData::isBestScoreForLevel(Score(2, 1.0f), "Song"));
  EXPECT_EQ(UserData::getCurrentBestForLevel("Song").hearts, 3);
}

TEST_F(UserDataTest, DiamondsFlooredAtZero) {
  UserData::addDiamonds(30);
  UserData::removeDiamonds(50);
  // 30 - 50 stops at 0. The shortfall of 20 is not remembered either: 120 - 50 gives 70 further
  // down, not 50.
  EXPECT_EQ(UserData::getCurrentDiamondCount(), 0);
  UserData::addDiamonds(120);
  UserData::removeDiamonds(50);
  EXPECT_EQ(UserData::getCurrentDiamondCount(), 70);
  EXPECT_EQ(engine::prefs().getInt("diamonds", -1), 70);
  // 70 + INT_MAX does not fit an int, so the sum has to stop at INT_MAX instead of wrapping to a
  // negative balance.
  UserData::addDiamonds(INT_MAX);  // no upper bound beyond the 32-bit range
  EXPECT_EQ(UserData::getCurrentDiamondCount(), INT_MAX);
}

// Records how entries reach storage: each single write, and each batch as one change.
class WriteJournal : public engine::MemoryPreferenceStore {
 public:
  // The list belongs to the test and is held by reference, because the store itself is handed over
  // to setPreferenceStore. It must exist for as long as entries are written.
  explicit WriteJournal(std::vector<std::vector<std::string>>& changes) : changes_(changes) {}

 protected:
  // Records the key alone and does not call the base. The test still reads 40 diamonds back, so
  // reading a value does not depend on this hook.
  void writeEntry(std::string_view key, const engine::PreferenceValue&) override {
    changes_.push_back({std::string(key)});
  }
  void writeBatch(const engine::PreferenceBatch& batch) override {
    // One inner list is opened per batch, before its keys are added, so keys written together stay
    // together and in batch order.
    changes_.emplace_back();
    for (const auto& entry : batch)
      changes_.back().push_back(entry.first);
  }

 private:
  std::vector<std::vector<std::string>>& changes_;
};

TEST_F(UserDataTest, ValuesThatBelongTogetherAreWrittenAsOneChange) {
  std::vector<std::vector<std::string>> changes;
  engine::setPreferenceStore(std::make_unique<WriteJournal>(changes));
  UserData::addDiamonds(100);
  // Drops the record of the opening deposit, so that `changes` holds just the writes under test.
  changes.clear();
  UserData::setBestForLevel(Score(2, 0.5f), "Song");
  // 100 - 60 leaves 40. The price and the unlock must travel in one batch, or an interruption
  // between two writes could take the diamonds without giving the song.
  EXPECT_TRUE(UserData::spendDiamondsToUnlock(60, "songunlocked_Song"));
  // 60 is more than the 40 left, so the call is refused and must write nothing; a third list in
  // `changes` would fail the comparison.
  EXPECT_FALSE(UserData::spendDiamondsToUnlock(60, "songunlocked_Other"));  // 40 left
  const std::vector<std::vector<std::string>> expected = {{"heartsfor_Song", "accuracyfor_Song"},
                                                          {"diamonds", "songunlocked_Song"}};
  EXPECT_EQ(changes, expected);
  EXPECT_EQ(UserData::getCurrentDiamondCount(), 40);
  EXPECT_EQ(engine::prefs().getInt("songunlocked_Song", 0), 1);
  EXPECT_FALSE(engine::prefs().hasKey("songunlocked_Other"));
}

TEST_F(UserDataTest, PlayCountsAndLastPlayedLevel) {
  UserData::incrementPlayCountForLevel("Song");
  // A level stops being new with its first counted play, and the count is kept per level, so
  // "Other" is unaffected.
  EXPECT_FALSE(UserData::isNewLevel("Song"));
  EXPECT_TRUE(UserData::isNewLevel("Other"));
  UserData::incrementPlayCountForLevel("Song");
  EXPECT_EQ(engine::prefs().getInt("playcountfor_Song", 0), 2);
  UserData::setLastPlayedLevel("BackBeat");
  EXPECT_EQ(UserData::getLastPlayedLevel(), "BackBeat");
  EXPECT_EQ(engine::prefs().getString("lastPlayedLevel", ""), "BackBeat");
}

TEST_F(UserDataTest, FirstGameOfTheDay) {
  EXPECT_EQ(UserData::todayAsNumber(), 20240315);
  // A true answer also stores today's number, which is why the same question is answered false two
  // lines later.
  EXPECT_TRUE(UserData::isFirstGameOfTheDay());
  EXPECT_EQ(UserData::getLastDatePlayed(), 20240315);
  EXPECT_FALSE(UserData::isFirstGameOfTheDay());  // the second call that day
  setToday(2024, 3, 16);
  EXPECT_TRUE(UserData::isFirstGameOfTheDay());
  EXPECT_FALSE(UserData::isFirstGameOfTheDay());
  // 20240229 is smaller than the stored 20240316. Only a later day counts as new, so setting the
  // clock back and forward again cannot earn a second first game.
  setToday(2024, 2, 29);  // the clock was set back
  EXPECT_FALSE(UserData::isFirstGameOfTheDay());
  EXPECT_EQ(UserData::getLastDatePlayed(), 20240316);  // nothing written
  // Year, month and day are packed as yyyymmdd, so plain integer order is date order: 20250101 is
  // above 20240316 although its month and day are lower.
  setToday(2025, 1, 1);
  EXPECT_TRUE(UserData::isFirstGameOfTheDay());
}

TEST_F(UserDataTest, SetLastDatePlayedWritesTodaysNumber) {
  setToday(1999, 12, 31);
  UserData::setLastDatePlayed();
  EXPECT_EQ(engine::prefs().getInt("lastPlayedDate", 0), 19991231);
}

TEST(CurrentLevel, StartsEmptyAndResets) {
  // The fields are static and outlive a test, so whatever ran earlier in the process has to be
  // cleared first.
  CurrentLevel::resetForTests();
  EXPECT_EQ(CurrentLevel::songId, "");
  EXPECT_EQ(CurrentLevel::hearts, 0);
  CurrentLevel::songId = Constants::SHORT_SONG_1;
  CurrentLevel::diamonds += 1;
  CurrentLevel::accuracy = 0.5f;
  EXPECT_EQ(CurrentLevel::songId, "FirstFlick");
  CurrentLevel::resetForTests();
  EXPECT_EQ(CurrentLevel::songId, "");
  EXPECT_EQ(CurrentLevel::diamonds, 0);
  EXPECT_EQ(CurrentLevel::accuracy, 0.0f);
}

TEST(PreferenceKeys, EveryKeyText) {
  // Saved progress is found again by these texts, so changing one would leave existing players'
  // values unread under the old key.
  const std::pair<std::string, std::string> keys[] = {
      {Constants::SETTINGS_CURRENT_NUMBER_OF_HEARTS, "_num_hearts"},
      {Constants::SETTINGS_GAME_PROGRESS_BASE, "game_progress_"},
      {Constants::SETTINGS_TUTORIAL_COMPLETE, "_tutorial_complete"},
      {Constants::SETTINGS_DIAMONDS_UNLOCKED, "_diamond_unlocked"},
      {Constants::SONG_UNLOCKED_FOR_X, "songunlocked_"},
      {Constants::BEST_HEART_FOR_LEVEL_X, "heartsfor_"},
      {Constants::BEST_ACCURACY_FOR_LEVEL_X, "accuracyfor_"},
      {Constants::PLAY_COUNT_FOR_LEVEL_X, "playcountfor_"},
      {Constants::DIAMONDS_COUNT, "diamonds"},
      {Constants::LAST_PLAYED_LEVEL, "lastPlayedLevel"},
      {Constants::LAST_DATE_PLAYED, "lastPlayedDate"},
      {Constants::SETTINGS_CURRENT_TUTORIAL_MOTION_CONTROL, "current_tutorial_motion_control"},
      {Constants::SETTINGS_BACK_FROM_LEVEL, "back_from_level"},
      {Constants::SETTINGS_CURRENT_MENU_SCROLL_POSITION, "menu_scroll_position"},
      {Constants::SETTINGS_LAST_TUTORIAL_ID_COMPELTED, "last_tutorial_id_completed"},
      {Constants::SETTINGS_SHOULD_PROMPT_FOR_REVIEW, "last_tutorial_id_completed"},
      {Constants::SETTINGS_LAST_TIER_ID_UNLOCKED, "last_tier_id_unlocked"},
      {Constants::SETTINGS_CURRENT_PLAYER_LEVEL, "player_level"},
      {Constants::SETTINGS_CURRENT_SCORE_STREAK, "current_score_streak"},
      {Constants::SETTINGS_NO_GYROSCOPE, "settings_no_gyroscope"},
      {Constants::SETTINGS_FORCE_NOGYRO_TIP, "settings_gyrotip"},
      {Constants::SETTINGS_OVERRIDE_I18N, "override_i18n"},
      {Constants::SETTINGS_RUMBLE, "settings_rumble"},
      {Constants::SETTINGS_LATENCY, "settings_latency"},
      {Constants::SETTINGS_OVERRIDE_UNLOCK_SONGS, "override_unlock_songs"},
  };
  for (const auto& [constant, text] : keys)
    EXPECT_EQ(constant, text);
}

}  // namespace
}  // namespace game
