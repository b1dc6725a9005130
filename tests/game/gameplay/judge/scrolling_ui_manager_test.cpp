// The scheduler on its own, driven by hand as its delegate drives it: beats written into it and
// update(audioTime) called with chosen times. A recording delegate counts the reports. Covers the
// perspective placement, the windows, the detector options of consecutive entries, long runs,
// the making and retiring of rows, the finish, reset, pause and game over.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "game/foundation/asset_loader.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/judge/scrolling_ui_manager.h"
#include "game/visual/scrolling_dot.h"
#include "tests/game/gameplay/judge/judge_world.h"

namespace game {
namespace {

// Keeps the reports in the order they arrive, so a test can check both which rows were reported
// and that none was reported twice. Ids read as beat, dash, part, for example "20-0". The five
// motion delegate getters return null, so no movement gets in from outside and a test makes one by
// calling completeNode itself.
struct RecordingDelegate : ScrollingUIDelegate {
  void scrollingNodeWindowStart(ScrollingNode& node) override { starts.push_back(node.id); }
  void scrollingNodeCompleted(ScrollingNode& node, float) override { completed.push_back(node.id); }
  void scrollingNodeMissed(ScrollingNode& node, MotionDetector&) override {
    missed.push_back(node.id);
  }
  void levelIsComplete() override { ++levelCompletes; }
  void addDiamond() override { ++diamonds; }
  UpMotionDelegate* getUpMotionDelegate() override { return nullptr; }
  FrontMotionDelegate* getFrontMotionDelegate() override { return nullptr; }
  BackMotionDelegate* getBackMotionDelegate() override { return nullptr; }
  LeftMotionDelegate* getLeftMotionDelegate() override { return nullptr; }
  RightMotionDelegate* getRightMotionDelegate() override { return nullptr; }
  std::vector<std::string> starts, completed, missed;
  int levelCompletes = 0, diamonds = 0;
};

// Takes the place of the scheduler's owner: start() builds the beats and the chart, and playTo()
// writes the beat number and calls update(). The clock moves only when a test moves it.
class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override { AssetLoader::initialize(); }

  // The scheduler at `bpm` with `entries` (and a finish at `finishBeat`), beats every beat
  // length from 0 s.
  void start(const std::vector<Entry>& entries, int finishBeat, float bpm = 100,
             const std::string& songId = "TestSong") {
    // One beat in seconds: 60 / 100 gives the 0.6 s behind the literal times in these tests.
    beatLength = 60 / bpm;
    // The beats must reach past the latest chart used here, whose second entry is at beat 258 and
    // whose finish is ten beats after that.
    for (int i = 0; i < 400; ++i)
      beats.add({.index = i, .timestamp = beatLength * i, .bpm = bpm});
    // The chart is shared with the scheduler, not handed over, so a test can look at which entries
    // are still waiting in it.
    chart = std::make_shared<ScrollingMotionControlData>(makeChart(entries, finishBeat));
    scheduler.songId = songId;
    scheduler.setup(&beats, nullptr, chart, bpm);
    scheduler.globalAlpha = 1;
  }
  // Beat by beat up to `beat`, each beat's update at its time (never going back), then updates
  // every frame until `audioTime` when that is later.
  void playTo(int beat, double audioTime = 0) {
    // `played` carries over between calls, so playTo(4) followed by playTo(7) delivers only beats
    // 5, 6 and 7. No beat is skipped, because the number of rows made depends on the beats seen
    // one by one.
    for (; played <= beat; ++played) {
      scheduler.currentBeatNumber = played;
      // An earlier call may have run the clock past the beats. After playTo(9, 8.7), beat 10 is
      // due at 6.0 s but is updated at about 8.7 s, so the scheduler never sees time go back.
      time = std::max(time, static_cast<float>(beatLength * played));
      scheduler.update(time);
    }
    // The step comes after the update, so the last update falls just short of `audioTime`, and
    // `time` is left at the first frame at or past it. With the default of 0 this loop does
    // nothing.
    for (; time < audioTime; time += 1.0f / 60)
      scheduler.update(time);
  }
  // The row of the entry at `beat` (and `part`), or nullptr.
  ScrollingNode* entryRow(int beat, int part = 0) {
    // Matches on the entry's own beat and part, skipping rows that carry no entry. A null result
    // is also how the tests see that a row has been retired.
    for (int i = 0; i < scheduler.getScrollingNodeCount(); ++i) {
      ScrollingNode* node = scheduler.getScrollingNodeAt(i);
      if (node->motionControl && node->motionControl->beat == beat &&
          node->motionControl->part == part)
        return node;
    }
    return nullptr;
  }
  int count(bool (*what)(const ScrollingNode&)) {
    int n = 0;
    for (int i = 0; i < scheduler.getScrollingNodeCount(); ++i)
      n += what(*scheduler.getScrollingNodeAt(i));
    return n;
  }

  // Members are built in the order declared, so the delegate and the track exist before the
  // scheduler is given their addresses.
  GameWorld world;
  engine::SceneObject& track = engine::SceneObject::create("Track");
  RecordingDelegate delegate;
  ScrollingUIManager scheduler{&delegate, &track};
  engine::rhythm::BeatTrack beats{"Beats"};
  std::shared_ptr<ScrollingMotionControlData> chart;
  double beatLength = 0.6;
  // The next beat to deliver, not the last one delivered.
  int played = 0;
  float time = 0;
};

TEST_F(SchedulerTest, ARowReachesThePlayerExactlyAtItsTimeAtScaleOnePointFifteen) {
  start({{20, "tchic"}}, 30);
  // Beat 20 comes into the eight-beat look-ahead at beat 12, so this is the earliest its row can
  // be found.
  playTo(12);
  ScrollingNode* row = entryRow(20);
  ASSERT_NE(row, nullptr);
  ASSERT_NEAR(row->timestamp, 12.0f, 1e-4);
  // Higher than any row, so the first comparison passes and the later ones check that y falls
  // steadily.
  float previousY = 1e9f;
  for (const float before : {6.0f, 2.0f, 1.0f, 0.25f}) {  // beats before its time
    // Six beats before is 12 - 3.6 = 8.4 s, already later than the 7.2 s where playTo(12) stopped,
    // so these hand-picked times still run forwards.
    scheduler.update(row->timestamp - before * 0.6f);
    const float y = row->gridLine->localPosition().y;
    EXPECT_LT(y, previousY) << before << " beats before";
    EXPECT_GT(y, scheduler.playerPositionY);
    previousY = y;
  }
  scheduler.update(row->timestamp);
  EXPECT_FLOAT_EQ(scheduler.distanceBelowInsertLine(row->timestamp, row->timestamp),
                  scheduler.rampHeight);
  EXPECT_NEAR(row->gridLine->localPosition().y, scheduler.playerPositionY, 1e-4);
  // The line is expected at 5 times the perspective scale, while the dot below is measured against
  // its own baseScale. Both must reach 1.15 at the same moment.
  EXPECT_NEAR(row->gridLine->localScale().y, 5 * 1.15f, 1e-4);
  const ScrollingDot& dot = *row->gridNode;
  EXPECT_NEAR(dot.sceneObject->localPosition().y, scheduler.playerPositionY, 1e-4);
  EXPECT_NEAR(dot.sceneObject->localScale().x, dot.baseScale * 1.15f, 1e-4);
}

struct WindowCase {
  float bpm;
  std::string type;
  float halfWidth;  // seconds either side of the entry's time
};

class WindowTest : public SchedulerTest, public ::testing::WithParamInterface<WindowCase> {};

// Steps over both edges. For a "poum" at 100 bpm the entry is at 12 s and the window runs from
// 11.85 to 12.15 s.
TEST_P(WindowTest, OpensAndClosesAroundTheEntryTime) {
  const WindowCase& c = GetParam();
  start({{20, c.type}}, 30, c.bpm);
  playTo(12);
  ScrollingNode* row = entryRow(20);
  ASSERT_NE(row, nullptr);
  const float t = row->timestamp;
  EXPECT_NEAR(row->timestampStart, t - c.halfWidth, 1e-5);
  EXPECT_NEAR(row->timestampEnd, t + c.halfWidth, 1e-5);
  scheduler.update(t - c.halfWidth - 0.01f);
  EXPECT_FALSE(row->accelerometerEventsEnabled);
  scheduler.update(t - c.halfWidth + 0.01f);
  // The closing edge itself still belongs to the window: events stay enabled and no miss has been
  // reported.
  scheduler.update(t + c.halfWidth);
  EXPECT_TRUE(row->accelerometerEventsEnabled);
  EXPECT_EQ(delegate.starts, std::vector<std::string>{"20-0"});
  EXPECT_TRUE(delegate.missed.empty());
  scheduler.update(t + c.halfWidth + 0.01f);
  // A second update after the close shows that the miss is reported once and not on every frame.
  scheduler.update(t + c.halfWidth + 0.02f);
  EXPECT_EQ(delegate.missed, std::vector<std::string>{"20-0"});
  EXPECT_EQ(delegate.starts.size(), 1u);
}

// At 100 bpm the half width is a quarter of a beat (0.15 s), or half a beat for "up" (0.3 s). At
// 120 and 150 bpm it is a third of a beat, and at 120 "up" gets no more than "tchic".
INSTANTIATE_TEST_SUITE_P(
    TemposAndTypes, WindowTest,
    ::testing::Values(WindowCase{100, "poum", 0.15f}, WindowCase{100, "up", 0.3f},
                      WindowCase{100, "left", 0.15f}, WindowCase{120, "tchic", 0.5f / 3},
                      WindowCase{120, "up", 0.5f / 3}, WindowCase{150, "right", 0.4f / 3}));

struct PairCase {
  const char* name;
  Entry first;
  Entry second;
  std::string songId;
  bool strict;      // the second detector's inverted-movement test
  float threshold;  // the second detector's pulse threshold, g
};

class ConsecutiveTest : public SchedulerTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ConsecutiveTest, SetsTheSecondDetectorsOptions) {
  const PairCase& c = GetParam();
  start({c.first, c.second}, c.second.beat + 10, 100, c.songId);
  // Eight beats before the second entry its row has just been made and the first entry's row is
  // still on the track, so both detectors can be compared.
  playTo(c.second.beat - 8);
  const ScrollingNode* first = entryRow(c.first.beat, c.first.part);
  const ScrollingNode* second = entryRow(c.second.beat, c.second.part);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->motionDetector->enableStrictMode, c.strict);
  EXPECT_NEAR(second->motionDetector->pulseThreshold, c.threshold, 1e-5);
  EXPECT_TRUE(first->motionDetector->enableStrictMode);
  // Windows never overlap.
  EXPECT_GE(second->timestampStart, first->timestampEnd);
}

// An opposite movement close behind raises the threshold by 15 percent, 0.45 * 1.15 = 0.5175, and
// keeps the strict test. A repeated forward movement, or a diamond after one, turns the strict
// test off and leaves 0.45. In the waltz, entries two beats apart count as consecutive at beat 256
// but not yet at beat 250.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ConsecutiveTest,
    ::testing::Values(
        PairCase{"OppositeHalfABeatLater", {20, "poum"}, {20, "tchic", true, 1}, "", true, 0.5175f},
        PairCase{"SameAfterAnOffBeat", {20, "poum", true, 1}, {21, "poum"}, "", false, 0.45f},
        PairCase{"DiamondAfterForward", {20, "poum"}, {20, "diamond", true, 1}, "", false, 0.45f},
        PairCase{"LeftThenRight", {20, "left"}, {20, "right", true, 1}, "", true, 0.5175f},
        PairCase{"ABeatApartIsNotConsecutive", {20, "poum"}, {21, "tchic"}, "", true, 0.45f},
        PairCase{"WaltzEnding", {256, "poum"}, {258, "tchic"}, "TheVindicatorWaltz", true, 0.5175f},
        PairCase{"WaltzBeforeItsEnding",
                 {250, "poum"},
                 {252, "tchic"},
                 "TheVindicatorWaltz",
                 true,
                 0.45f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, TwoEntriesAtOneTimeGiveTheSecondAnEmptyWindow) {
  start({{20, "poum"}, {20, "tchic"}}, 30);
  playTo(12);
  // Both entries have the same beat and part, so entryRow could not tell them apart. The rows are
  // taken by position from the end.
  const ScrollingNode* first = scheduler.getScrollingNodeAt(scheduler.getScrollingNodeCount() - 2);
  const ScrollingNode* second = scheduler.getScrollingNodeAt(scheduler.getScrollingNodeCount() - 1);
  ASSERT_EQ(second->motionControl->type, "tchic");
  // The first window ends at 12.15 s. The second may not start before that and would itself end
  // there, which leaves it no length. Its row is also marked as the second half of the beat,
  // although the chart did not say so.
  EXPECT_FLOAT_EQ(second->timestampStart, first->timestampEnd);
  EXPECT_FLOAT_EQ(second->timestampEnd, first->timestampEnd);
  EXPECT_TRUE(second->halfBeat);
  EXPECT_EQ(second->halfBeatPart, 1);
}

struct LongRunCase {
  int length;
  bool last;
  int rows;  // long-run rows that follow the upward entry's row
};

class LongRunTest : public SchedulerTest, public ::testing::WithParamInterface<LongRunCase> {};

TEST_P(LongRunTest, AnUpwardEntryAddsItsLongRunRows) {
  const LongRunCase& c = GetParam();
  std::vector<Entry> entries{{20, "up", false, 0, c.length}};
  // An entry after the upward one keeps it from being the last. Beat 60 is far enough away that
  // its row is not made while the long run is being counted.
  if (!c.last)
    entries.push_back({60, "poum"});
  start(entries, 70);
  playTo(12);
  EXPECT_EQ(scheduler.waitingForLongLineCount, c.rows);
  // The run is worked off one row per beat. With 12 rows this plays to beat 24, whose look-ahead
  // reaches beat 32, the last beat of the run.
  playTo(12 + c.rows);
  EXPECT_EQ(scheduler.waitingForLongLineCount, 0);
  EXPECT_EQ(world.log().count("Update: this.waitingForLongLineCount = 0"), c.rows ? 1 : 0);
  // Every long-run beat has a row drawn a look-ahead later and a temporary row at its place.
  std::vector<int> offsetBeats, temporaryBeats;
  for (int i = 0; i < scheduler.getScrollingNodeCount(); ++i) {
    const ScrollingNode& node = *scheduler.getScrollingNodeAt(i);
    if (node.temporary)
      temporaryBeats.push_back(node.beatNumber);
    else if (node.affectedByOffset && node.initialAddOffset > 0)
      offsetBeats.push_back(node.beatNumber);
  }
  std::vector<int> expected;
  for (int b = 21; b < 21 + c.rows; ++b)
    expected.push_back(b);
  EXPECT_EQ(temporaryBeats, expected);
  EXPECT_EQ(offsetBeats, expected);
}

// The run is never shorter than the eight-beat look-ahead: lengths 0 and 3 both give 8 rows, while
// 12 gives 12. An upward entry that is the last one gets none.
INSTANTIATE_TEST_SUITE_P(Lengths, LongRunTest,
                         ::testing::Values(LongRunCase{0, false, 8}, LongRunCase{12, false, 12},
                                           LongRunCase{3, false, 8}, LongRunCase{0, true, 0}));

TEST_F(SchedulerTest, MakesOneRowPerBeatEightAheadAndRetiresThemBelowThePlayer) {
  start({{12, "poum"}, {14, "left"}}, 40);
  playTo(4);
  ASSERT_EQ(scheduler.getScrollingNodeCount(), 1);  // rows start at the chart's first beat
  EXPECT_EQ(scheduler.getScrollingNodeAt(0)->beatNumber, 12);
  playTo(7);
  std::vector<int> rowBeats;
  for (int i = 0; i < scheduler.getScrollingNodeCount(); ++i)
    rowBeats.push_back(scheduler.getScrollingNodeAt(i)->beatNumber);
  EXPECT_EQ(rowBeats, (std::vector<int>{12, 13, 14, 15}));
  EXPECT_NEAR(scheduler.getScrollingNodeAt(1)->timestamp, 13 * 0.6f, 1e-4);
  // Making a row takes its entry out of the chart, so with both movements on the track only the
  // finish is left.
  EXPECT_EQ(chart->getFirstEntry()->type, MotionControl::TYPE_FINISH);
  // The forward flick is made; the left move is missed and its dot left to fall.
  scheduler.completeNode(entryRow(12), 7.2f);
  // A made row loses its dot and line at once, but the row itself stays in the list until a later
  // removal pass.
  EXPECT_EQ(entryRow(12)->gridNode, nullptr);
  EXPECT_FALSE(entryRow(12)->gridLine.alive());
  playTo(9, 8.7);  // the left move's window closed at 8.55 s
  ASSERT_TRUE(entryRow(14)->missed);
  // This reference lets the test see the dot destroyed while its row still exists.
  const engine::Ref<engine::SceneObject> fallenDot = entryRow(14)->gridNode->sceneObject;
  EXPECT_TRUE(fallenDot.alive());  // below the player, until the next removal pass
  playTo(10);
  EXPECT_FALSE(fallenDot.alive());
  // Before the finish, removal passes come once a beat; a row goes in the tenth after it
  // became removable.
  playTo(16);
  // The row was completed after beat 7, so the passes of beats 8 to 17 make ten. The missed row
  // follows the same count, from beat 10 to beat 19.
  EXPECT_NE(entryRow(12), nullptr);
  playTo(17);
  EXPECT_EQ(entryRow(12), nullptr);
  playTo(18);
  EXPECT_NE(entryRow(14), nullptr);
  playTo(19);
  EXPECT_EQ(entryRow(14), nullptr);
  EXPECT_EQ(delegate.completed, std::vector<std::string>{"12-0"});
  EXPECT_EQ(delegate.missed, std::vector<std::string>{"14-0"});
}

TEST_F(SchedulerTest, TheFinishLineCompletesTheLevelOnce) {
  start({{12, "poum"}}, 16);
  playTo(8);
  EXPECT_EQ(world.log().count("FINISH DOT REACHED"), 1);
  EXPECT_TRUE(scheduler.finishDotInserted);
  // Plays far past the finish at 9.6 s, so a level completed again on later frames would show in
  // the count.
  playTo(40, 40 * 0.6);
  EXPECT_EQ(delegate.levelCompletes, 1);
  EXPECT_TRUE(scheduler.levelComplete);
  EXPECT_EQ(world.log().count("Adding FINISH LINE"), 1);
}

TEST_F(SchedulerTest, TheFinishLineDoesNotCompleteALostGame) {
  start({{12, "poum"}}, 16);
  playTo(8);
  // The finish row is already on the track here, so it is the flag alone that must hold back the
  // completion.
  scheduler.gameOver = true;
  playTo(40, 40 * 0.6);
  EXPECT_EQ(delegate.levelCompletes, 0);
}

struct ResetCase {
  int atBeat;
  int lastHandled;
  int first;
};

class ResetTest : public SchedulerTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetTest, ClearsTheTrackToRestartAtABeat) {
  start({{12, "poum"}, {14, "up"}, {16, "poum"}}, 20);
  playTo(12);
  // Taken before the reset, because afterwards there is no row left through which to check that
  // its line was destroyed.
  const engine::Ref<engine::SceneObject> line = scheduler.getScrollingNodeAt(4)->gridLine;
  scheduler.gameOver = true;
  scheduler.reset(GetParam().atBeat);
  EXPECT_EQ(scheduler.lastHandledBeatNumber, GetParam().lastHandled);
  EXPECT_EQ(scheduler.firstMotionControlBeat, GetParam().first);
  // The beat goes back to 0, not to the restart beat. The next beat number has to be written in by
  // the caller.
  EXPECT_EQ(scheduler.currentBeatNumber, 0);
  EXPECT_EQ(scheduler.getScrollingNodeCount(), 0);
  EXPECT_FALSE(scheduler.gameOver);
  EXPECT_FALSE(scheduler.finishDotInserted);
  EXPECT_EQ(scheduler.waitingForLongLineCount, 0);
  EXPECT_EQ(scheduler.lastScrollingNode, nullptr);
  EXPECT_FALSE(line.alive());
}

// Rows restart eight beats before the given beat but not before 0, and the last handled beat is
// one less: 40 gives 32 and 31, 9 gives 1 and 0, while 8 and 5 both give 0 and -1.
INSTANTIATE_TEST_SUITE_P(Beats, ResetTest,
                         ::testing::Values(ResetCase{5, -1, 0}, ResetCase{40, 31, 32},
                                           ResetCase{8, -1, 0}, ResetCase{9, 0, 1}));

TEST_F(SchedulerTest, AnEntryTooCloseToARestartIsStillShownAtItsTime) {
  start({{30, "poum"}}, 40);
  scheduler.reset(5);
  scheduler.updateMotionControlData(
      std::make_shared<ScrollingMotionControlData>(makeChart({{5, "poum"}, {9, "tchic"}}, 20)));
  played = 0;
  // At beat 1 the look-ahead reaches beat 9, the ordinary case. The row of beat 5 would have been
  // due at beat -3, so it has to be made late and still carry its true time of 3 s.
  playTo(1);
  ASSERT_NE(entryRow(5), nullptr);
  ASSERT_NE(entryRow(9), nullptr);
  EXPECT_NEAR(entryRow(5)->timestamp, 5 * 0.6f, 1e-4);
  EXPECT_EQ(entryRow(5)->beatNumber, 5);
}

TEST_F(SchedulerTest, PauseFreezesEverythingAndGameOverFreezesTheRowsOnly) {
  start({{12, "poum"}, {13, "poum"}}, 30);
  playTo(4);
  const int rows = scheduler.getScrollingNodeCount();
  const float y = entryRow(12)->gridLine->localPosition().y;
  scheduler.paused = true;
  scheduler.currentBeatNumber = 5;
  // Beat 5 would normally add the row of beat 13. While paused, neither that row nor any movement
  // of the existing ones may appear.
  scheduler.update(3);
  EXPECT_EQ(scheduler.getScrollingNodeCount(), rows);
  EXPECT_FLOAT_EQ(entryRow(12)->gridLine->localPosition().y, y);
  scheduler.paused = false;
  scheduler.gameOver = true;
  // 7.2 s is the exact time of beat 12, when its line would be at the player and its window open.
  // After game over the row still owed for beat 5 is made, but the line stays put and no window
  // start is reported.
  scheduler.update(7.2f);
  EXPECT_EQ(scheduler.getScrollingNodeCount(), rows + 1);  // the row of beat 13
  EXPECT_FLOAT_EQ(entryRow(12)->gridLine->localPosition().y, y);
  EXPECT_FALSE(entryRow(12)->accelerometerEventsEnabled);
  EXPECT_TRUE(delegate.starts.empty());
}

}  // namespace
}  // namespace game
