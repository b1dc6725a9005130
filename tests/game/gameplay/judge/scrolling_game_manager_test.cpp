// The move judge playing songs headless (JudgeWorld): movements made with real samples in their
// windows, misses and hearts, inverted movements, the Bluetooth latency, the continue after game
// over, the last upward move's race to the finish, and the scoring of a made movement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "game/foundation/bt_helper.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/judge/motion_control_results.h"
#include "game/progress/current_level.h"
#include "game/progress/settings/user_settings.h"
#include "tests/game/gameplay/judge/judge_world.h"

namespace game {
namespace {

// The judgement words shown last, or "" when none was shown.
std::string lastResultWords(const MotionControlResults& results) {
  const int slot =
      (results.currentId + MotionControlResults::SLOT_COUNT - 1) % MotionControlResults::SLOT_COUNT;
  const engine::SceneObject* object = results.motionControlResults[slot].get();
  const auto* text = object ? object->getComponentInChildren<engine::ui::Text>() : nullptr;
  return text ? text->text() : "";
}

// The row of the entry at `beat`, or nullptr.
const ScrollingNode* entryRow(ScrollingUIManager& track, int beat) {
  for (int i = 0; i < track.getScrollingNodeCount(); ++i) {
    const ScrollingNode* node = track.getScrollingNodeAt(i);
    if (node->motionControl && node->motionControl->beat == beat)
      return node;
  }
  return nullptr;
}

struct Verdicts {
  int completed = 0;
  int missed = 0;
};

// Plays the chart, making each entry's movement at its time (inverted where asked), and
// counts each row's verdict as it comes (rows are dropped soon after).
Verdicts playMoves(JudgeWorld& w, const std::vector<Entry>& entries, bool inverted) {
  Verdicts v;
  ScrollingUIManager& track = *w.judge->scUIManager;
  for (const Entry& e : entries) {
    w.runUntil(w.beatTime(e.beat));
    w.move(e.type, inverted);
    const ScrollingNode* row = entryRow(track, e.beat);
    if (row && row->completed) {
      ++v.completed;
      continue;
    }
    w.runUntil(w.beatTime(e.beat) + 0.16);  // just after the window closed
    row = entryRow(track, e.beat);
    v.missed += row && row->missed;
  }
  return v;
}

TEST(ScrollingGameManagerTest, MovementsMadeOnTimeCompleteTheSongWithFullMarks) {
  JudgeWorld w;
  const std::vector<Entry> moves{
      {16, "poum"}, {18, "tchic"}, {20, "left"}, {22, "right"}, {24, "diamond"}};
  w.start(makeChart(moves, 28));
  EXPECT_EQ(playMoves(w, moves, false).completed, 5);
  EXPECT_EQ(w.manager.diamonds, 1);
  w.runUntil(w.beatTime(31));
  EXPECT_EQ(w.manager.finishLines, 1);
  w.runSeconds(2);
  EXPECT_EQ(w.manager.levelCompletes, 1);
  EXPECT_EQ(w.manager.gameOvers, 0);
  EXPECT_EQ(CurrentLevel::hearts, 3);
  EXPECT_FLOAT_EQ(CurrentLevel::accuracy, 1);
  // The record the chart came from is left as it was for the next play.
  ASSERT_EQ(w.chart.numberOfEntries(), 6);
  for (int i = 0; i < w.chart.numberOfEntries(); ++i)
    EXPECT_EQ(w.chart.getEntryAt(i)->timestamp, -1) << "entry " << i;
}

TEST(ScrollingGameManagerTest, ThreeMissesEndTheGameAndTheControllerHearsOfItLater) {
  JudgeWorld w;
  w.start(makeChart({{16, "poum"}, {18, "poum"}, {20, "poum"}, {22, "poum"}}, 26));
  w.runUntil(w.beatTime(19));
  EXPECT_FALSE(w.judge->gameOver);
  EXPECT_EQ(w.layout.hearts->currentHearts, 1);
  w.runUntil(w.beatTime(20) + 0.15 + 0.02);
  EXPECT_TRUE(w.judge->gameOver);
  EXPECT_EQ(CurrentLevel::hearts, 0);
  EXPECT_EQ(w.judge->lastFailedMotionControlBeat, 20);
  EXPECT_EQ(w.manager.gameOvers, 0);  // three quarters of a beat later
  w.runSeconds(0.75 * 0.6 + 0.05);
  EXPECT_EQ(w.manager.gameOvers, 1);
  EXPECT_TRUE(w.judge->scUIManager->gameOver);
  EXPECT_EQ(w.manager.finishLines, 0);
}

TEST(ScrollingGameManagerTest, OneMissedUpwardMoveEndsTheGameAtOnce) {
  JudgeWorld w;
  w.start(makeChart({{16, "up"}, {30, "poum"}, {32, "poum"}}, 36));
  w.runUntil(w.beatTime(16) + 0.3 + 0.02);
  EXPECT_TRUE(w.judge->gameOver);
  EXPECT_EQ(CurrentLevel::hearts, 0);
  w.runSeconds(0.4);
  EXPECT_EQ(w.manager.gameOvers, 0);
  w.runSeconds(0.15);
  EXPECT_EQ(w.manager.gameOvers, 1);
}

TEST(ScrollingGameManagerTest, AMissCostsAccuracyButNeverBelowZero) {
  JudgeWorld w;
  w.start(makeChart({{16, "poum"}, {18, "poum"}}, 22));
  w.judge->ongoingAccuracy = 0.05f;
  w.runUntil(w.beatTime(17));
  EXPECT_EQ(w.judge->ongoingAccuracy, 0);
  EXPECT_EQ(lastResultWords(*w.layout.motionControlResults),
            MotionControlResults::getTextForType("bad"));
  w.judge->ongoingAccuracy = 0.5f;
  w.runUntil(w.beatTime(19));
  EXPECT_FLOAT_EQ(w.judge->ongoingAccuracy, 0.4f);
}

struct InvertedCase {
  std::string songId;
  int forgiven;
};

class InvertedMovementTest : public ::testing::TestWithParam<InvertedCase> {};

TEST_P(InvertedMovementTest, IsForgivenOnlyAsOftenAsTheSongAllows) {
  JudgeWorld w({.songId = GetParam().songId});
  const std::vector<Entry> moves{{16, "poum"}, {18, "tchic"}, {20, "poum"}};
  w.start(makeChart(moves, 24));
  const Verdicts v = playMoves(w, moves, true);
  EXPECT_EQ(v.completed, GetParam().forgiven);
  EXPECT_EQ(v.missed, 3 - GetParam().forgiven);
  EXPECT_EQ(w.world.log().count("  -----> FRONT MOTION INVERTED: allowing for this time") +
                w.world.log().count("  -----> BACK MOTION INVERTED: allowing for this time"),
            GetParam().forgiven);
  EXPECT_EQ(lastResultWords(*w.layout.motionControlResults),
            MotionControlResults::getTextForType("inverted"));
}

INSTANTIATE_TEST_SUITE_P(Songs, InvertedMovementTest,
                         ::testing::Values(InvertedCase{"TestSong", 1},
                                           InvertedCase{Constants::SHORT_SONG_2, 2},
                                           InvertedCase{Constants::SHORT_SONG_3, 2}));

struct LatencyCase {
  bool bluetooth;
  float latencyMs;
  float shift;  // seconds the judged clock runs behind the music
};

class LatencyTest : public ::testing::TestWithParam<LatencyCase> {};

TEST_P(LatencyTest, BluetoothOutputShiftsTheJudgingByTheSetting) {
  JudgeWorld w;
  BTHelper::setOutputForTests(GetParam().bluetooth);
  UserSettings::setAudioLatency(GetParam().latencyMs);
  w.start(makeChart({{16, "poum"}}, 20));
  w.runSeconds(3);
  EXPECT_NEAR(w.player->time() - w.judge->currentAudioTime, GetParam().shift, 1e-4);
  // The window opens that much later against the music.
  const ScrollingNode* row = nullptr;
  for (int i = 0; i < 900 && !(row && row->accelerometerEventsEnabled); ++i) {
    w.frame();
    row = entryRow(*w.judge->scUIManager, 16);
  }
  ASSERT_NE(row, nullptr);
  EXPECT_NEAR(w.player->time(), w.beatTime(16) - 0.15 + GetParam().shift, 1.0 / 60 + 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Outputs, LatencyTest,
                         ::testing::Values(LatencyCase{true, 120, 0.12f},
                                           LatencyCase{false, 120, 0}, LatencyCase{true, 0, 0}));

class ResumeTest : public ::testing::TestWithParam<int> {};

TEST_P(ResumeTest, RebuildsTheChartFromTheFailedBeatWithACountdown) {
  const int failed = GetParam();  // the third miss
  JudgeWorld w({.gameStartBeatNumber = failed - 4});
  const std::vector<Entry> moves{
      {failed - 4, "poum"}, {failed - 2, "poum"}, {failed, "poum"}, {failed + 3, "tchic"}};
  w.start(makeChart(moves, failed + 8));
  w.runUntil(w.beatTime(failed) + 0.2);
  ASSERT_TRUE(w.judge->gameOver);
  w.runSeconds(1);
  ASSERT_EQ(w.manager.gameOvers, 1);

  EXPECT_EQ(w.judge->resumeFromGameOver(), failed);
  EXPECT_FALSE(w.judge->gameOver);
  EXPECT_FALSE(w.judge->scUIManager->gameOver);
  // The controller restarts the music nine beats before the failed one.
  const int restart = std::max(0, failed - 9);
  w.player->setTime(w.beatTime(restart));
  w.beatsDelivered = restart;
  w.runSeconds(0.5);
  EXPECT_EQ(w.layout.hearts->currentHearts, 3);
  EXPECT_NEAR(w.judge->currentAudioTime, w.player->time(), 1e-3);
  ScrollingUIManager& track = *w.judge->scUIManager;
  ASSERT_EQ(track.motionControlData, w.judge->motionControlData);
  ASSERT_GE(track.motionControlData->numberOfEntries(), 2);
  const int first = w.judge->firstMotionControlBeat;
  EXPECT_EQ(first, failed);
  // A copy of the record's entries, not the record itself.
  EXPECT_NE(track.motionControlData->getEntryAt(track.motionControlData->numberOfEntries() - 1),
            w.chart.getLastEntry());
  std::vector<int> countdownBeats;
  for (int i = 0; i < track.getScrollingNodeCount(); ++i) {
    const ScrollingNode& node = *track.getScrollingNodeAt(i);
    if (node.label.alive()) {
      countdownBeats.push_back(node.beatNumber);
      EXPECT_NEAR(node.timestamp, w.beatTime(node.beatNumber), 1e-4);
    }
  }
  EXPECT_EQ(countdownBeats, (std::vector<int>{first - 1, first - 2, first - 3, first - 4}));
  // Played on, the failed entry comes round again and can be made.
  w.runUntil(w.beatTime(failed));
  w.move("poum");
  const ScrollingNode* again = entryRow(track, failed);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->completed);
  EXPECT_EQ(w.chart.getEntryAt(2)->timestamp, -1);
}

// Beat 5 is too near the start for its row to be made eight beats ahead: it is still shown.
INSTANTIATE_TEST_SUITE_P(FailedBeats, ResumeTest, ::testing::Values(40, 5));

TEST(ScrollingGameManagerTest, TheLastUpwardMoveRacesTheClockToTheFinish) {
  JudgeWorld w;
  w.start(makeChart({{16, "poum"}, {20, "up"}}, 40));
  w.runUntil(w.beatTime(16));
  w.move("poum");
  w.runUntil(w.beatTime(20));
  const float madeAt = w.judge->currentAudioTime;
  w.move("up");
  ASSERT_TRUE(w.judge->overrideAudioTime);
  // No row with an entry follows yet: the run is two beats less a quarter, raced through three
  // times over.
  const float run = (2 - 0.25f) * 0.6f;
  w.runSeconds(2 * run / 3 + 0.05);
  EXPECT_NEAR(w.judge->currentAudioTime, madeAt + 3 * run, 1e-3);
  EXPECT_EQ(w.manager.finishLines, 1);
  EXPECT_TRUE(w.judge->levelComplete);
  EXPECT_LT(w.player->time(), w.beatTime(40) - 8);  // the music is far from the finish
  EXPECT_EQ(w.world.log().count("--> Special Last Up Node Effect!"), 1);
}

TEST(ScrollingGameManagerTest, AnUpwardMoveThatIsNotTheLastDrawsTheLongRunBack) {
  JudgeWorld w;
  w.start(makeChart({{16, "up", false, 0, 3}, {24, "poum"}}, 30));
  w.runUntil(w.beatTime(16));
  w.move("up");
  EXPECT_FALSE(w.judge->overrideAudioTime);
  EXPECT_EQ(w.world.log().count("LL number of beats = 3"), 1);
  w.runSeconds(3);
  // The long-run rows ended at their true places: the whole offset taken back.
  int longRunRows = 0;
  ScrollingUIManager& track = *w.judge->scUIManager;
  for (int i = 0; i < track.getScrollingNodeCount(); ++i) {
    const ScrollingNode& node = *track.getScrollingNodeAt(i);
    if (node.affectedByOffset && !node.temporary) {
      ++longRunRows;
      EXPECT_FLOAT_EQ(node.currentRemoveOffset, 8 * 0.6f) << "row of beat " << node.beatNumber;
    }
  }
  EXPECT_GT(longRunRows, 0);
}

TEST(ScrollingGameManagerTest, TheAutoPlayAidMakesTheMovementDueNow) {
  JudgeWorld w;
  w.start(makeChart({{16, "tchic"}, {18, "right"}}, 22));
  ScrollingUIManager& track = *w.judge->scUIManager;
  w.runUntil(w.beatTime(16) - 0.3);
  w.judge->fakeMotionControl(w.gameState);
  ASSERT_NE(entryRow(track, 16), nullptr);
  EXPECT_FALSE(entryRow(track, 16)->completed);  // its window is not open yet
  for (const int beat : {16, 18}) {
    w.runUntil(w.beatTime(beat));
    w.judge->fakeMotionControl(w.gameState);
    ASSERT_NE(entryRow(track, beat), nullptr);
    EXPECT_TRUE(entryRow(track, beat)->completed) << "beat " << beat;
  }
}

TEST(ScrollingGameManagerTest, ABeatWithoutATempoKeepsTheLastOne) {
  JudgeWorld w;
  w.start(makeChart({{16, "poum"}}, 22));
  GameState broken;
  broken.currentBPM = 0;
  broken.currentBeatDuration = INFINITY;
  w.judge->beatUpdate(3, broken);
  EXPECT_EQ(w.judge->currentBeatNumber, 3);
  EXPECT_FLOAT_EQ(w.judge->currentBeatDuration, 0.6f);
  EXPECT_FLOAT_EQ(w.judge->scUIManager->currentBeatDuration, 0.6f);
  EXPECT_EQ(
      w.world.log().count("ScrollingGameManager: beat 3 has no tempo; keeping 100.000000 bpm"), 1);
}

struct ScoreCase {
  std::string songId;
  float late;         // seconds after the entry's time
  int beat;           // the beat most recently played
  float before;       // accuracy before
  float after;        // accuracy after
  const char* words;  // judgement shown, "" for none
};

class ScoringTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoringTest, TheTimingErrorScoresIntoTheRunningAccuracy) {
  const ScoreCase& c = GetParam();
  JudgeWorld w({.songId = c.songId});
  w.start(makeChart({{16, "poum"}}, 20));
  ScrollingNode node;
  node.motionControl = std::make_shared<MotionControl>(16, "poum", false, 0);
  node.motionControl->timestamp = 9.6f;
  w.judge->currentBeatNumber = c.beat;
  w.judge->ongoingAccuracy = c.before;
  const int shownBefore = w.layout.motionControlResults->currentId;
  w.judge->scrollingNodeCompleted(node, 9.6f + c.late);
  EXPECT_NEAR(w.judge->ongoingAccuracy, c.after, 1e-5);
  if (*c.words)
    EXPECT_EQ(lastResultWords(*w.layout.motionControlResults),
              MotionControlResults::getTextForType(c.words));
  else
    EXPECT_EQ(w.layout.motionControlResults->currentId, shownBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ScoringTest,
    ::testing::Values(ScoreCase{Constants::SHORT_SONG_1, 0.05f, 0, 0, 1, "perfect"},
                      ScoreCase{Constants::SHORT_SONG_1, 0.15f, 0, 0, 0.5f, "good"},
                      ScoreCase{Constants::SHORT_SONG_1, -0.15f, 1, 1, 0.75f, "good"},
                      ScoreCase{"TestSong", 0, 0, 1, 1, ""},
                      ScoreCase{"TestSong", 0.3f, 9, 1, 0.9f, ""},
                      ScoreCase{"TestSong", 0.6f, 3, 0.8f, 0.6f, ""}));

}  // namespace
}  // namespace game
