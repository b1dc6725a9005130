// Games that go wrong, played by the simulated player on the headless clock: three misses, a
// missed upward move, inverted moves and their allowance, and a continue bought with diamonds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/scene.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/judge/scrolling_game_manager.h"
#include "game/progress/current_level.h"
#include "game/progress/screens/game_over_screen.h"
#include "game/progress/user_data.h"
#include "tests/game/e2e/song_run.h"

namespace game::e2e {
namespace {

// The shortest long song (one past a quarter of its clip is reached in under a minute).
const std::string LONG_SONG = "LazySunday";
// A long song with upward moves; its first comes a third of the way through.
const std::string SONG_WITH_UP = "Overdrive";
constexpr double MAX_SECONDS = 200;

GameOverScreen* overlay(SongRun& run) {
  const auto found =
      run.world().app().scenes().findObjectsOfType<GameOverScreen>(/*includeInactive=*/true);
  return found.empty() ? nullptr : found.front();
}

bool gameIsOver(SongRun& run) {
  return run.world().log().contains("GameManager.gameOver()");
}

// Misses three takes in a row from `fraction` of the chart on.
auto threeMissesAt(double fraction, std::size_t* first = nullptr) {
  return [fraction, first](sim::SimulatedPlayer& p) {
    const std::size_t at = takeAt(p, fraction);
    for (std::size_t i = at; i < at + 3; ++i)
      p.takes()[i].missed = true;
    if (first)
      *first = at;
  };
}

struct MissCase {
  const char* name;
  std::string song;
  bool offersContinue;
};

void PrintTo(const MissCase& c, std::ostream* os) {
  *os << c.name;
}

class ThreeMisses : public ::testing::TestWithParam<MissCase> {};

TEST_P(ThreeMisses, EndTheGameWithTheOverlayOnlyInALongSong) {
  SongRun run;
  ASSERT_TRUE(run.start(GetParam().song, {}, threeMissesAt(0.6)));
  ASSERT_TRUE(run.runUntil([&] { return gameIsOver(run); }, MAX_SECONDS));
  EXPECT_EQ(CurrentLevel::hearts, 0);
  EXPECT_EQ(run.controller()->heartDisplay->currentHearts, 0);
  if (GetParam().offersContinue) {
    run.runUntil([] { return false; }, 1.5);
    ASSERT_NE(overlay(run), nullptr);
    EXPECT_TRUE(overlay(run)->object().activeInHierarchy());
    EXPECT_TRUE(overlay(run)->countingDown);
    EXPECT_EQ(run.activeScene(), "GameScene");
  } else {
    ASSERT_TRUE(run.runUntilScene("EndGame", 10)) << run.activeScene();
    EXPECT_EQ(CurrentLevel::hearts, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Songs, ThreeMisses,
                         ::testing::Values(MissCase{"shortSong", Constants::SHORT_SONG_1, false},
                                           MissCase{"longSong", LONG_SONG, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameOver, AMissedUpwardMoveEndsTheGameAtOnce) {
  SongRun run;
  std::size_t upIndex = 0;
  ASSERT_TRUE(run.start(SONG_WITH_UP, {}, [&](sim::SimulatedPlayer& p) {
    while (p.takes()[upIndex].entry.type != MotionControl::TYPE_UP)
      ++upIndex;
    p.takes()[upIndex].missed = true;
  }));
  const sim::Take& up = run.player().takes()[upIndex];
  ASSERT_TRUE(run.runUntil([&] { return gameIsOver(run); }, MAX_SECONDS));
  // Within the up's window and the half second after it, with every other move made.
  const double beat = 60.0 / SongRun::song(SONG_WITH_UP).customBeatTrackBPM;
  EXPECT_LT(run.songTime().value_or(1e9), run.dueTime(up) + beat / 3 + 0.5 + 0.1);
  EXPECT_EQ(CurrentLevel::hearts, 0);
  EXPECT_EQ(run.controller()->heartDisplay->currentHearts, 0);
}

struct InversionCase {
  const char* name;
  std::string song;
  int inverted;  ///< the first takes, made the opposite way
  int forgiven;  ///< of them, counted as made
};

void PrintTo(const InversionCase& c, std::ostream* os) {
  *os << c.name;
}

class Inversions : public ::testing::TestWithParam<InversionCase> {};

TEST_P(Inversions, AreForgivenOnceOrTwiceInTheShortSongs) {
  const InversionCase& c = GetParam();
  SongRun run;
  ASSERT_TRUE(run.start(c.song, {}, [&](sim::SimulatedPlayer& p) {
    for (int i = 0; i < c.inverted; ++i)
      p.takes()[static_cast<std::size_t>(i)].inverted = true;
  }));
  const sim::Take& next = run.player().takes()[static_cast<std::size_t>(c.inverted)];
  ASSERT_TRUE(run.runUntilSongTime(run.dueTime(next) + 0.5, MAX_SECONDS));
  EXPECT_EQ(run.world().log().count("MOTION INVERTED: allowing for this time"), c.forgiven);
  EXPECT_EQ(run.controller()->heartDisplay->currentHearts, 3 - (c.inverted - c.forgiven));
}

INSTANTIATE_TEST_SUITE_P(
    Allowance, Inversions,
    ::testing::Values(InversionCase{"shortSongTwo", Constants::SHORT_SONG_1, 2, 2},
                      InversionCase{"shortSongThree", Constants::SHORT_SONG_2, 3, 2},
                      InversionCase{"longSongOne", LONG_SONG, 1, 1},
                      InversionCase{"longSongTwo", LONG_SONG, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Fifty diamonds buy a continue: the track restarts from the failed beat behind a countdown,
// the music nine beats earlier, and a clean player then finishes the song with three hearts.
TEST(GameOver, FiftyDiamondsContinueFromTheFailedBeat) {
  SongRun run;
  UserData::addDiamonds(50);
  std::size_t first = 0;
  ASSERT_TRUE(run.start(LONG_SONG, {}, threeMissesAt(0.6, &first)));
  ASSERT_TRUE(
      run.runUntil([&] { return overlay(run) && overlay(run)->countingDown; }, MAX_SECONDS));
  const int failedBeat = run.player().takes()[first + 2].entry.beat;
  for (sim::Take& take : run.player().takes())
    take.missed = false;

  overlay(run)->continueWithDiamondsButtonAction();
  run.world().app().runFrames(3);
  EXPECT_EQ(UserData::getCurrentDiamondCount(), 0);
  const double beat = 60.0 / SongRun::song(LONG_SONG).customBeatTrackBPM;
  const double failedAt = SongRun::song(LONG_SONG).customBeatTrackStartTime + failedBeat * beat;
  ASSERT_TRUE(run.songTime().has_value());
  EXPECT_NEAR(*run.songTime(), failedAt - 9 * beat, 0.1);
  // The countdown 4-3-2-1 stands on the four beats before the failed one.
  int countdownRows = 0;
  ScrollingUIManager& track = *run.controller()->scGameManager->scUIManager;
  for (int i = 0; i < track.getScrollingNodeCount(); ++i) {
    const ScrollingNode& row = *track.getScrollingNodeAt(i);
    if (row.label.alive() && row.beatNumber >= failedBeat - 4 && row.beatNumber < failedBeat)
      ++countdownRows;
  }
  EXPECT_EQ(countdownRows, 4) << run.logTail(30);
  EXPECT_EQ(run.controller()->heartDisplay->currentHearts, 3);

  ASSERT_TRUE(run.runUntilScene("EndGame", MAX_SECONDS)) << run.activeScene();
  EXPECT_EQ(CurrentLevel::hearts, 3);
  EXPECT_EQ(run.world().log().count("GameManager.gameOver()"), 1);
}

}  // namespace
}  // namespace game::e2e
