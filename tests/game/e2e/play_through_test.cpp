// Songs played from the first light to the results by the simulated player on the headless
// clock: a clean run and what the results credit, the same run twice, the Bluetooth latency
// setting, and the race of a last upward move to the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/foundation/bt_helper.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/judge/scrolling_game_manager.h"
#include "game/progress/current_level.h"
#include "game/progress/game_progress.h"
#include "game/progress/screens/end_game.h"
#include "game/progress/settings/user_settings.h"
#include "game/progress/user_data.h"
#include "game/songs/song_data_mapper.h"
#include "tests/game/e2e/song_run.h"

namespace game::e2e {
namespace {

// A short song lasts under a minute of music; the results follow a few seconds later.
constexpr double SHORT_SONG_SECONDS = 120;

int diamondsIn(const sim::SimulatedPlayer& player) {
  return static_cast<int>(std::count_if(
      player.takes().begin(), player.takes().end(),
      [](const sim::Take& t) { return t.entry.type == MotionControl::TYPE_DIAMOND; }));
}

TEST(PlayThrough, ACleanShortSongCompletesWithThreeHeartsAndCreditsItsResult) {
  SongRun run;
  ASSERT_TRUE(
      run.start(Constants::SHORT_SONG_1, {.timingSpread = 0.02, .seed = 5}, {}, "LoadingScene"));
  ASSERT_TRUE(run.runUntilScene("EndGame", SHORT_SONG_SECONDS)) << run.activeScene();
  run.world().app().runFrames(2);
  EXPECT_FALSE(run.world().log().contains("GameManager.gameOver()"));
  EXPECT_EQ(CurrentLevel::hearts, 3);
  // Every move within an eighth of a beat scores full marks.
  EXPECT_FLOAT_EQ(CurrentLevel::accuracy, 1.0f);

  const auto screens = run.world().app().scenes().findObjectsOfType<EndGame>();
  ASSERT_EQ(screens.size(), 1u);
  std::vector<std::pair<std::string, int>> awarded;
  for (const DiamondEvent& e : screens.front()->Diamonds)
    awarded.emplace_back(e.name, e.amount);
  const std::vector<std::pair<std::string, int>> expected{
      {"First Game of the Day!", 10}, {"New Song!", 5}, {"100% Accuracy!", 25}};
  EXPECT_EQ(awarded, expected);
  // The caught diamonds and the achievements are credited at once; the hearts are counted.
  EXPECT_EQ(UserData::getCurrentDiamondCount(), diamondsIn(run.player()) + 10 + 5 + 25);
  EXPECT_EQ(GameProgress::getCurrentNumberOfHearts(), 3);
  EXPECT_EQ(UserData::getCurrentBestForLevel(Constants::SHORT_SONG_1).hearts, 3);
  EXPECT_FALSE(UserData::isNewLevel(Constants::SHORT_SONG_1));
}

// Nothing of one game leaks into the next: the allowance, the hearts, the accuracy, the chart.
// Two forgiven inversions and a miss of the last move give a result that a leak would change.
TEST(PlayThrough, OneSongPlayedTwiceInARunScoresTheSame) {
  SongRun run;
  auto twoInversionsAndAMiss = [](sim::SimulatedPlayer& p) {
    p.takes()[3].inverted = true;
    p.takes()[6].inverted = true;
    p.takes().back().missed = true;
  };
  std::vector<std::pair<int, float>> results;
  for (int game = 0; game < 2; ++game) {
    ASSERT_TRUE(run.start(Constants::SHORT_SONG_1, {.timingSpread = 0.03, .seed = 21},
                          twoInversionsAndAMiss));
    ASSERT_TRUE(run.runUntilScene("EndGame", SHORT_SONG_SECONDS))
        << "game " << game << " in " << run.activeScene() << "\n"
        << run.logTail();
    results.emplace_back(CurrentLevel::hearts, CurrentLevel::accuracy);
  }
  EXPECT_EQ(results[0].first, 2);
  EXPECT_LT(results[0].second, 1.0f);
  EXPECT_EQ(results[1], results[0]);
}

// A song without a fixed tempo is timed on the beats the game's own analysis finds; the player
// reads the same track, so it plays on time as the beats come in.
TEST(PlayThrough, AnAnalysedSongIsPlayedOnTheBeatsTheGameFinds) {
  SongRun run;
  const std::string song = "PulseCity";
  ASSERT_FALSE(SongRun::song(song).usesCustomBeatTrack);
  ASSERT_TRUE(run.start(song, {}));
  const sim::Take& twentieth = run.player().takes()[20];
  ASSERT_TRUE(run.runUntil(
      [&] {
        const auto* beats = sim::gameMusic(run.world().app()).beats();
        return beats && beats->beat(twentieth.entry.beat) &&
               run.songTime().value_or(0) > run.dueTime(twentieth) + 1;
      },
      SHORT_SONG_SECONDS))
      << run.logTail();
  const ScrollingGameManager& judge = *run.controller()->scGameManager;
  EXPECT_EQ(run.controller()->heartDisplay->currentHearts, 3);
  EXPECT_GT(judge.ongoingAccuracy, 0.95f);
}

struct LatencyCase {
  const char* name;
  bool bluetooth;
  double playerHearsLate;  ///< seconds
  bool judgedOnTime;
};

void PrintTo(const LatencyCase& c, std::ostream* os) {
  *os << c.name;
}

class LatencySetting : public ::testing::TestWithParam<LatencyCase> {};

// The setting is 120 ms. With Bluetooth output the judge's clock runs that far behind the music,
// so a player who hears the music that late is on time and one who hears it 240 ms late is
// 120 ms late, as late as the first one would be without Bluetooth, where the setting is not
// applied.
TEST_P(LatencySetting, MovesTheJudgingOnlyWithBluetoothOutput) {
  const LatencyCase& c = GetParam();
  SongRun run;
  BTHelper::setOutputForTests(c.bluetooth);
  UserSettings::setAudioLatency(120);
  ASSERT_TRUE(run.start(Constants::SHORT_SONG_1, {.latency = c.playerHearsLate}));
  const sim::Take& tenth = run.player().takes()[10];
  ASSERT_TRUE(run.runUntilSongTime(run.dueTime(tenth) + 1, SHORT_SONG_SECONDS));
  const ScrollingGameManager& judge = *run.controller()->scGameManager;
  EXPECT_FLOAT_EQ(judge.audioLatency, c.bluetooth ? 0.12f : 0.0f);
  if (c.judgedOnTime) {
    EXPECT_FLOAT_EQ(judge.ongoingAccuracy, 1.0f);
    EXPECT_EQ(run.controller()->heartDisplay->currentHearts, 3);
  } else {
    EXPECT_LT(judge.ongoingAccuracy, 0.95f);
  }
  BTHelper::setOutputForTests(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Output, LatencySetting,
                         ::testing::Values(LatencyCase{"bluetoothHeardLate", true, 0.12, true},
                                           LatencyCase{"bluetoothHeardLater", true, 0.24, false},
                                           LatencyCase{"wiredOnTime", false, 0.0, true},
                                           LatencyCase{"wiredHeardLate", false, 0.12, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last movement of the first short song made an upward move: once it is made, the track
// races ahead and the level completes before the music reaches the finish.
TEST(PlayThrough, TheLastUpwardMoveRacesToTheFinish) {
  SongRun run;
  auto& song = const_cast<SongData&>(SongRun::song(Constants::SHORT_SONG_1));
  MotionControl* last = nullptr;
  for (SongSection& section : song.sections) {
    for (MotionControl& entry : section.motionControls) {
      if (sim::SimulatedPlayer::movementForType(entry.type))
        last = &entry;
    }
  }
  ASSERT_NE(last, nullptr);
  last->type = MotionControl::TYPE_UP;
  ASSERT_TRUE(run.start(Constants::SHORT_SONG_1, {}));
  const sim::Take& up = run.player().takes().back();
  ASSERT_EQ(up.entry.type, MotionControl::TYPE_UP);
  ASSERT_TRUE(run.runUntil([] { return CurrentLevel::hearts == 3; }, SHORT_SONG_SECONDS));
  const double completedAt = run.songTime().value_or(0);
  EXPECT_TRUE(run.world().log().contains("--> Special Last Up Node Effect!"));
  const int finishBeat =
      SongDataMapper::getScrollingSectionForSongAndPlayerLevel(song, PlayerLevel::PLAYER_LEVEL_1)
          .getLastEntry()
          ->beat;
  const double finishTime =
      song.customBeatTrackStartTime + finishBeat * 60.0 / song.customBeatTrackBPM;
  EXPECT_GT(completedAt, run.dueTime(up));
  EXPECT_LT(completedAt, finishTime - 0.5);
  EXPECT_TRUE(run.runUntilScene("EndGame", 20));
  EXPECT_EQ(CurrentLevel::hearts, 3);
}

}  // namespace
}  // namespace game::e2e
