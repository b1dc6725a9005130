// GameProgress: hearts, tier availability, tutorials and diamond locks.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/assets.h"
#include "engine/storage/preference_store.h"
#include "game/gameplay/constants.h"
#include "game/progress/game_progress.h"
#include "game/songs/songs.h"

namespace game {
namespace {

// Checks the static GameProgress functions against a small catalogue read from the fixture folder
// and an in-memory preference store. Both are set up afresh before each test and the Songs
// catalogue is reset, so hearts, tutorial flags and diamond locks written by one test do not reach
// the next. Several tests write progress through GameProgress and read the raw preference, or the
// other way round, which pins the stored keys as well as the rules.
class GameProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setPreferenceStore(engine::makeMemoryPreferenceStore());
    engine::setAssetRoot(std::string(PROGRESS_FIXTURE_DIR) + "/progress_world");
    Songs::resetForTests();
  }
};

// SetUp has reset Songs, so the first check sees no catalogue; the heart query between the two
// checks is the call that loads it.
TEST_F(GameProgressTest, OperationsLoadTheCatalogueFirst) {
  EXPECT_FALSE(Songs::isInitialized());
  EXPECT_EQ(GameProgress::getCurrentNumberOfHearts(), 0);
  EXPECT_TRUE(Songs::isInitialized());
}

TEST_F(GameProgressTest, HeartsAccumulateUnderOneKey) {
  GameProgress::addToNumberOfHearts(2);
  GameProgress::addToNumberOfHearts(3);
  EXPECT_EQ(GameProgress::getCurrentNumberOfHearts(), 5);
  // The key is spelled out because hearts already saved under it would be lost if it changed; the
  // default of -1 tells a missing entry from a stored 0.
  EXPECT_EQ(engine::prefs().getInt("_num_hearts", -1), 5);
}

TEST_F(GameProgressTest, TierAvailabilityAtEightAndNineHearts) {
  struct Case {
    int hearts;
    bool t2, t3;
    int available;
  };
  // The values sit on both sides of two thresholds: 2 and 3 around the opening of TIER_2, 8 and 9
  // around that of TIER_3. With 8 hearts two tiers are available, with 9 three, and 40 adds no
  // more.
  for (const Case& c : {Case{0, false, false, 1}, Case{2, false, false, 1}, Case{3, true, false, 2},
                        Case{8, true, false, 2}, Case{9, true, true, 3}, Case{40, true, true, 3}}) {
    SCOPED_TRACE(c.hearts);
    // Overwrites the total, where addToNumberOfHearts would add each case to the one before.
    engine::prefs().setInt(Constants::SETTINGS_CURRENT_NUMBER_OF_HEARTS, c.hearts);
    EXPECT_TRUE(GameProgress::isTierAvailable("TIER_1"));
    EXPECT_EQ(GameProgress::isTierAvailable("TIER_2"), c.t2);
    EXPECT_EQ(GameProgress::isTierAvailable("TIER_3"), c.t3);
    EXPECT_EQ(GameProgress::getNumberOfTiersAvailable(), c.available);
    // TIER_2 is complete at the same 9 hearts that open TIER_3, so one expected value serves both.
    EXPECT_EQ(GameProgress::isTierComplete("TIER_2"), c.t3);
  }
  // Tutorials play no part in availability.
  EXPECT_FALSE(GameProgress::isTutorialCompleteForTier("TIER_2"));
}

TEST_F(GameProgressTest, UnknownTiersAreNoRequirement) {
  EXPECT_EQ(GameProgress::getRequiredNumberOfHeatsForTier("TIER_2"), 9);
  // An id that is not in the catalogue asks for 0 hearts, which is why the two checks below hold
  // with no hearts stored.
  EXPECT_EQ(GameProgress::getRequiredNumberOfHeatsForTier("TIER_9"), 0);
  EXPECT_TRUE(GameProgress::isTierComplete("TIER_9"));
  EXPECT_TRUE(GameProgress::isTierAvailable("TIER_9"));
}

TEST_F(GameProgressTest, TutorialsAndTheirComposedKeys) {
  EXPECT_EQ(GameProgress::getFullSettingName("TIER_1", Constants::SETTINGS_TUTORIAL_COMPLETE),
            "game_progress_TIER_1_tutorial_complete");
  // The answer is the tutorial's id, not the tier's: "poum" belongs to TIER_1, and "tchic" takes
  // its place once TIER_1 is done.
  EXPECT_EQ(GameProgress::getFirstUncompletedTutorial(), "poum");
  EXPECT_TRUE(GameProgress::arePreviousTiersCompleted("TIER_1"));
  // No hearts are stored in this test, so this check follows the tutorial flags alone, unlike
  // isTierComplete, which goes by hearts.
  EXPECT_FALSE(GameProgress::arePreviousTiersCompleted("TIER_2"));

  GameProgress::setTutorialCompleteForTier("TIER_1");
  EXPECT_EQ(engine::prefs().getInt("game_progress_TIER_1_tutorial_complete", 0), 1);
  EXPECT_TRUE(GameProgress::isTutorialCompleteForTier("TIER_1"));
  EXPECT_EQ(GameProgress::getFirstUncompletedTutorial(), "tchic");
  EXPECT_TRUE(GameProgress::arePreviousTiersCompleted("TIER_2"));
  EXPECT_FALSE(GameProgress::arePreviousTiersCompleted("TIER_3"));

  GameProgress::setTutorialCompleteForTier("TIER_2");
  // TIER_3 has no tutorial: its id is answered even though it is empty.
  EXPECT_EQ(GameProgress::getFirstUncompletedTutorial(), "");
  EXPECT_TRUE(GameProgress::arePreviousTiersCompleted("TIER_3"));
  EXPECT_FALSE(GameProgress::arePreviousTiersCompleted("nope"));  // all tiers count
  GameProgress::setTutorialCompleteForTier("TIER_3");
  EXPECT_TRUE(GameProgress::arePreviousTiersCompleted("nope"));
  EXPECT_EQ(GameProgress::getFirstUncompletedTutorial(), "");
  // Any non-zero value counts as complete.
  engine::prefs().setInt("game_progress_TIER_1_tutorial_complete", 7);
  EXPECT_TRUE(GameProgress::isTutorialCompleteForTier("TIER_1"));
}

TEST_F(GameProgressTest, DiamondLocks) {
  EXPECT_TRUE(GameProgress::isSongLockedWithDiamonds("Paid"));
  EXPECT_EQ(GameProgress::requiredDiamondsToUnlockSong("Paid"), 50);
  EXPECT_FALSE(GameProgress::isSongLockedWithDiamonds("S1"));
  EXPECT_FALSE(GameProgress::isSongLockedWithDiamonds("Free"));  // 0 or less: never locked
  // The configured price comes back as it stands, even when negative; it is the lock test that
  // treats it as free.
  EXPECT_EQ(GameProgress::requiredDiamondsToUnlockSong("Free"), -5);
  // A song missing from the catalogue is locked and needs 0 diamonds.
  EXPECT_TRUE(GameProgress::isSongLockedWithDiamonds("Missing"));
  EXPECT_EQ(GameProgress::requiredDiamondsToUnlockSong("Missing"), 0);

  // Songs.markSongUnlocked writes "songunlocked_", a different entry from the lock test's.
  Songs::markSongUnlocked("Paid");
  EXPECT_TRUE(GameProgress::isSongLockedWithDiamonds("Paid"));
  // Building the key with getFullSettingName reaches the very entry that the lock test reads.
  engine::prefs().setInt(
      GameProgress::getFullSettingName("Paid", Constants::SETTINGS_DIAMONDS_UNLOCKED), 1);
  EXPECT_EQ(engine::prefs().getInt("game_progress_Paid_diamond_unlocked", 0), 1);
  EXPECT_FALSE(GameProgress::isSongLockedWithDiamonds("Paid"));
}

TEST_F(GameProgressTest, WithoutACatalogueEverythingIsAvailableAndLocked) {
  // The root has to change before the first GameProgress call, because that call loads the
  // catalogue.
  engine::setAssetRoot(std::string(PROGRESS_FIXTURE_DIR));  // no Songs/SongsConfig here
  EXPECT_EQ(GameProgress::getNumberOfTiersAvailable(), 0);
  EXPECT_TRUE(GameProgress::isTierAvailable("TIER_2"));
  EXPECT_EQ(GameProgress::getFirstUncompletedTutorial(), "");
  EXPECT_TRUE(GameProgress::arePreviousTiersCompleted("TIER_2"));
  // S1 is free in the fixture catalogue, but here it counts as a missing song and is therefore
  // locked.
  EXPECT_TRUE(GameProgress::isSongLockedWithDiamonds("S1"));
}

}  // namespace
}  // namespace game
