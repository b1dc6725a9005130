// The static catalogue Songs: both loading paths, their failures, and every
// lookup, on the fixture worlds of fixtures/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "game/gameplay/constants.h"
#include "game/progress/game_progress.h"
#include "songs_fixture.h"

namespace game {
namespace {

using testing::useWorld;

// The ids of the songs loaded so far, in the order they were added. It can be called at any stage
// of loading, and a listed song whose file did not load does not appear.
std::vector<std::string> loadedIds() {
  std::vector<std::string> ids;
  for (const SongData& s : Songs::getAvailableSongs())
    ids.push_back(s.id);
  return ids;
}

// The log is compared line by line to pin the order of work: one line for the catalogue, then each
// tier followed by its songs, 1 + 2 + 5 = 8 lines. The capture starts after useWorld, so it holds
// only what loading logs.
TEST(Songs, OneCallLoadsEveryTierAndSongInOrder) {
  useWorld("two_tiers");
  engine::LogCapture log;
  EXPECT_FALSE(Songs::isInitialized());
  Songs::initializeSynchronously();
  EXPECT_TRUE(Songs::isInitialized());
  EXPECT_EQ(Songs::getTierCount(), 2);
  EXPECT_EQ(loadedIds(), (std::vector<std::string>{"A1", "A2", "A3", "B1", "B2"}));
  const std::vector<std::string> expected = {"Songs.initialize() - parsing SongsConfig.json",
                                             "Loading SongTier data with id: TIER_1",
                                             "Loading SongData for A1",
                                             "Loading SongData for A2",
                                             "Loading SongData for A3",
                                             "Loading SongTier data with id: TIER_2",
                                             "Loading SongData for B1",
                                             "Loading SongData for B2"};
  // The loop below indexes the captured lines, so a wrong count has to stop the test here.
  ASSERT_EQ(log.lines().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(log.lines()[i].text, expected[i]);

  Songs::initializeSynchronously();  // does nothing once initialised
  EXPECT_EQ(Songs::getAvailableSongs().size(), 5u);
  EXPECT_EQ(log.lines().size(), expected.size());
}

TEST(Songs, StepWiseLoadingTwoTiersOfThreeAndTwoCompletesOnTheNinthCall) {
  useWorld("two_tiers");
  std::vector<std::size_t> songsAfterStep;
  int calls = 0;
  // The cap of 100 turns a loader that never completes into a failed count instead of a test that
  // hangs.
  while (!Songs::isInitialized() && calls < 100) {
    Songs::initializeAsyncStep();
    ++calls;
    songsAfterStep.push_back(Songs::getAvailableSongs().size());
  }
  // S is the 5 songs and T the 2 tiers. Calls 1, 5, 8 and 9 add no song, which is why the recorded
  // sizes repeat at those places.
  EXPECT_EQ(calls, 9);  // 1 + S + T + 1 = 1 + 5 + 2 + 1
  // Exactly one song file per step: catalogue, A1, A2, A3, next tier, B1, B2, end, done.
  EXPECT_EQ(songsAfterStep, (std::vector<std::size_t>{0, 1, 2, 3, 3, 4, 5, 5, 5}));
  EXPECT_EQ(loadedIds(), (std::vector<std::string>{"A1", "A2", "A3", "B1", "B2"}));
  // A further call after completion must not load a song twice.
  Songs::initializeAsyncStep();
  EXPECT_EQ(Songs::getAvailableSongs().size(), 5u);
}

// Without a catalogue, loading still has to finish, or a caller waiting on isInitialized would
// wait for ever. One call is enough on the synchronous path, while the step path takes two.
TEST(Songs, MissingCatalogueGivesAnEmptyCatalogueOnBothPaths) {
  useWorld("missing_catalogue");
  Songs::initializeSynchronously();
  EXPECT_TRUE(Songs::isInitialized());
  EXPECT_EQ(Songs::getTierCount(), 0);
  EXPECT_EQ(Songs::getTierAt(0), nullptr);
  EXPECT_EQ(Songs::getLastAvailableTierId(), "");
  EXPECT_EQ(Songs::getNextSong("A1"), "");

  // A second useWorld resets the static catalogue. Without it the step path would start out
  // already initialised by the first half.
  useWorld("missing_catalogue");
  engine::LogCapture log;
  Songs::initializeAsyncStep();
  EXPECT_FALSE(Songs::isInitialized());
  Songs::initializeAsyncStep();  // completes instead of retrying the load for ever
  EXPECT_TRUE(Songs::isInitialized());
  EXPECT_TRUE(log.contains("Songs/SongsConfig is missing"));
}

// Both worlds hold a catalogue that cannot be mapped, and the outcome must match the missing one:
// initialised with no tiers, plus exactly one log line giving the reason.
TEST(Songs, CatalogueThatDoesNotMapIsLoggedAndEmptyOnBothPaths) {
  for (const char* world : {"malformed_catalogue", "broken_catalogue"}) {
    SCOPED_TRACE(world);
    useWorld(world);
    {
      // This capture ends with its block, before the second one begins, so each count of 1 belongs
      // to one loading path.
      engine::LogCapture log;
      Songs::initializeAsyncStep();
      EXPECT_EQ(log.count("Exception caught when reading SongsConfig.json: "), 1);
      EXPECT_FALSE(Songs::isInitialized());
      Songs::initializeAsyncStep();  // completes on the next step
      EXPECT_TRUE(Songs::isInitialized());
      EXPECT_EQ(Songs::getTierCount(), 0);
    }
    useWorld(world);
    engine::LogCapture log;
    Songs::initializeSynchronously();
    EXPECT_TRUE(Songs::isInitialized());
    EXPECT_EQ(log.count("Exception caught when reading SongsConfig.json: "), 1);
    EXPECT_EQ(Songs::getTierCount(), 0);
  }
}

// One bad song must not stop the others from loading. Of the 15 ids attempted 4 are loaded, and
// each file that was read but does not map leaves a line with its reason.
TEST(Songs, HostileSongFilesAreLeftOutWithALineNamingFileAndReason) {
  useWorld("hostile");
  engine::LogCapture log;
  Songs::initializeSynchronously();
  // Only the files that map are loaded; every listed id was attempted.
  EXPECT_EQ(loadedIds(),
            (std::vector<std::string>{"Good", "Truncated", "UnknownAndNull", "Extremes"}));
  EXPECT_EQ(log.count("Loading SongData for "), 15);
  for (const char* id : {"WrongType", "HugeNumber", "HugeFloat", "DeepNesting", "NotJson",
                         "RootArray", "BoolAsNumber", "TextAsList"}) {
    EXPECT_TRUE(log.contains(std::string("Songs: Songs/") + id + " does not map to SongData ("))
        << id;
    EXPECT_EQ(Songs::getSongDataBySongId(id), nullptr) << id;
  }
  EXPECT_TRUE(log.contains("songName: expected text, found a number"));
  // Ids that leave the asset root or climb with "..": refused by Assets, the song is absent.
  EXPECT_EQ(Songs::getSongDataBySongId("Outside"), nullptr);
  // The tier is found through the ids listed in the catalogue, not through the loaded songs, so an
  // id whose file was refused still has one.
  EXPECT_EQ(Songs::getTierIdForSongId("../../outside_root"), "TIER_1");  // still listed
  EXPECT_FALSE(log.contains("Songs/../../outside_root does not map"));
  // A song that was not loaded has no successor, even if its id is listed.
  EXPECT_EQ(Songs::getNextSong("../Songs/Good"), "");
  EXPECT_EQ(Songs::getSongDataBySongId("Absent"), nullptr);

  const SongData* truncated = Songs::getSongDataBySongId("Truncated");
  ASSERT_NE(truncated, nullptr);
  EXPECT_EQ(truncated->sections.at(0).motionControls.at(0).beat, 3);
  const SongData* extremes = Songs::getSongDataBySongId("Extremes");
  ASSERT_NE(extremes, nullptr);
  EXPECT_EQ(extremes->gameStartBeatNumber, 2147483647);
}

// The kinds of lookup report a miss differently: a null pointer for a tier or song, nullopt for a
// neighbouring tier and an empty string for an id. Indexes -1 and 4 are the nearest ones outside a
// list of 4.
TEST(Songs, TierLookups) {
  useWorld("four_tiers");
  Songs::initializeSynchronously();
  ASSERT_EQ(Songs::getTierCount(), 4);
  EXPECT_EQ(Songs::getTierAt(-1), nullptr);
  EXPECT_EQ(Songs::getTierAt(4), nullptr);
  EXPECT_EQ(Songs::getTierAt(2)->id, "TIER_3");
  EXPECT_EQ(Songs::getTierWithId("TIER_2")->tutorialId, "tchic");
  EXPECT_EQ(Songs::getTierWithId("tier_2"), nullptr);  // case-sensitive
  // nullopt stands both for the first tier, which has no predecessor, and for an unknown id, so
  // the result alone does not tell the two apart.
  EXPECT_EQ(Songs::getPreviousTierId("TIER_1"), std::nullopt);
  EXPECT_EQ(Songs::getPreviousTierId("TIER_3"), "TIER_2");
  EXPECT_EQ(Songs::getPreviousTierId("nope"), std::nullopt);
  EXPECT_EQ(Songs::getNextTierId("TIER_4"), std::nullopt);
  EXPECT_EQ(Songs::getNextTierId("TIER_1"), "TIER_2");
  EXPECT_EQ(Songs::getNextTierId("nope"), std::nullopt);
  EXPECT_EQ(Songs::getTutorialIdForTierId("TIER_3"), "left_right");
  EXPECT_EQ(Songs::getTutorialIdForTierId("nope"), "");
  EXPECT_EQ(Songs::getTierIdForTutorialId("tchic"), "TIER_2");
  // An empty tutorial id is searched for like any other value and matches the tier that has none.
  // It is not treated as a miss.
  EXPECT_EQ(Songs::getTierIdForTutorialId(""), "TIER_4");
  EXPECT_EQ(Songs::getTierIdForTutorialId("nope"), "");
  EXPECT_EQ(Songs::getTierIdForSongId("Shared"), "TIER_1");  // listed in two: the first
  EXPECT_EQ(Songs::getTierIdForSongId("Ghost"), "TIER_4");
  EXPECT_EQ(Songs::getTierIdForSongId("nope"), "");
  EXPECT_EQ(Songs::getSongDataBySongId("Ghost"), nullptr);  // listed, file missing
  EXPECT_EQ(Songs::getSongDataBySongId("BackBeat")->songName, "BackBeat title");
}

TEST(Songs, LastAvailableTierFollowsTheHearts) {
  useWorld("four_tiers");
  EXPECT_EQ(Songs::getLastAvailableTierId(), "");  // lookups do not load the catalogue
  Songs::initializeSynchronously();
  EXPECT_EQ(Songs::getLastAvailableTierId(), "TIER_1");
  GameProgress::addToNumberOfHearts(3);
  EXPECT_EQ(Songs::getLastAvailableTierId(), "TIER_2");
  // Hearts add up, so the total is now 3 + 9 = 12, which is enough for the last tier and moves the
  // answer from TIER_2 to TIER_4 in one go.
  GameProgress::addToNumberOfHearts(9);
  EXPECT_EQ(Songs::getLastAvailableTierId(), "TIER_4");
}

// Within a tier the next song is simply the next in its list. After the last one, the following
// tier must have enough hearts and, if it names a tutorial, that tutorial must be complete. If
// either is lacking, the answer is the first song of the first tier. The steps below lift one
// condition at a time.
TEST(Songs, NextSongAcrossTiers) {
  useWorld("four_tiers");
  Songs::initializeSynchronously();
  EXPECT_EQ(Songs::getNextSong("FirstFlick"), "Shared");
  EXPECT_EQ(Songs::getNextSong("nope"), "");
  EXPECT_EQ(Songs::getNextSong("Ghost"), "");  // not loaded
  // Last song of TIER_1; TIER_2 not yet available: back to the first song.
  EXPECT_EQ(Songs::getNextSong("Shared"), "FirstFlick");
  GameProgress::addToNumberOfHearts(3);
  // Available, but its tutorial is not complete.
  EXPECT_EQ(Songs::getNextSong("Shared"), "FirstFlick");
  GameProgress::setTutorialCompleteForTier("TIER_2");
  // Shared is listed in two tiers and counts as a song of the first, TIER_1, so its successor is
  // the first song of TIER_2.
  EXPECT_EQ(Songs::getNextSong("Shared"), "BackBeat");
  // TIER_2 -> TIER_3 needs 9 hearts.
  EXPECT_EQ(Songs::getNextSong("Locked"), "FirstFlick");
  // The total is 12 hearts from here on, enough for TIER_4 as well, which the SideStep check
  // further down relies on.
  GameProgress::addToNumberOfHearts(9);
  GameProgress::setTutorialCompleteForTier("TIER_3");
  EXPECT_EQ(Songs::getNextSong("Locked"), "SideStep");
  // TIER_4 has an empty tutorialId: no tutorial condition.
  EXPECT_EQ(Songs::getNextSong("SideStep"), "Shared");
  // The last song of the last tier: the first song of the first tier.
  EXPECT_EQ(Songs::getNextSong("Last"), "FirstFlick");
}

// The second call shows that the value is set to 1 and not counted up. Reading with a default of 0
// means a 1 can only come from the store.
TEST(Songs, MarkSongUnlockedWritesOne) {
  useWorld("four_tiers");
  Songs::markSongUnlocked("Locked");
  Songs::markSongUnlocked("Locked");
  EXPECT_EQ(engine::prefs().getInt(Constants::SONG_UNLOCKED_FOR_X + "Locked", 0), 1);
  // Spelling the key out pins the stored name. If the constant changed, unlocks already saved
  // under the old key would no longer be found.
  EXPECT_EQ(engine::prefs().getInt("songunlocked_Locked", 0), 1);
}

// A song can be loaded by id before any catalogue, which leaves the tiers empty. An id without a
// file logs the attempt and adds nothing.
TEST(Songs, SongsFromTxtCatalogueAndLoadingOneSongByHand) {
  useWorld("two_tiers");
  engine::LogCapture log;
  Songs::addSongDataForId("B2");
  Songs::addSongDataForId("Nope");
  EXPECT_EQ(loadedIds(), (std::vector<std::string>{"B2"}));
  EXPECT_TRUE(log.contains("Loading SongData for Nope"));
  EXPECT_EQ(Songs::getTierCount(), 0);  // no catalogue loaded yet
  EXPECT_EQ(Songs::getTierWithId("TIER_1"), nullptr);
}

}  // namespace
}  // namespace game
