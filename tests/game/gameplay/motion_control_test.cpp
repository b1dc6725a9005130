// The chart model: MotionControl, ScrollingMotionControlData, the records,
// enumerations, constants and switches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/debug_flags.h"
#include "game/gameplay/game_state.h"
#include "game/gameplay/gameplay_enums.h"
#include "game/gameplay/motion_control.h"
#include "game/gameplay/score.h"
#include "game/gameplay/scrolling_motion_control_data.h"
#include "game/gameplay/scrolling_node.h"

namespace game {
namespace {

// Checks the chart model's value rules without running a game: how single MotionControl records
// compare and copy, how ScrollingMotionControlData keeps them in order, and which defaults and
// numeric values the other records start from. The helpers here build charts from bare beat
// numbers, and one shared check describes the placeholder that the list hands out where it has no
// entry. The list tests turn on one distinction: adding stores the caller's shared pointer, while
// copying makes new records. The debug switches are static, so a test that changes one has to put
// it back.
std::shared_ptr<MotionControl> entry(int beat, const std::string& type = "poum") {
  return std::make_shared<MotionControl>(beat, type, false, 0);
}

// Adds the beats in the order given, without sorting or dropping duplicates. Each beat gets its
// own "poum" record, so no two entries of a chart share one.
ScrollingMotionControlData chartOf(const std::vector<int>& beats) {
  ScrollingMotionControlData chart;
  for (int b : beats)
    chart.addMotionControl(entry(b));
  return chart;
}

// States what "no entry" looks like: a real object holding the default constructor's values, not a
// null pointer. The ASSERT leaves only this helper when it fails; the calling test goes on.
void expectPlaceholder(const std::shared_ptr<MotionControl>& m) {
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->beat, 0);
  EXPECT_EQ(m->type, "");
  EXPECT_FALSE(m->half);
  EXPECT_EQ(m->part, 0);
  EXPECT_EQ(m->offset, 0.0f);
  EXPECT_EQ(m->length, 0);
  // The timestamp starts at -1, unlike the other numbers, so an entry with no time yet differs
  // from one at time 0.
  EXPECT_EQ(m->timestamp, -1.0f);
}

TEST(MotionControl, ConstructorsAndTypeTexts) {
  MotionControl plain;
  EXPECT_EQ(plain.beat, 0);
  EXPECT_EQ(plain.timestamp, -1.0f);
  EXPECT_EQ(plain.type, "");
  // The constructor takes only beat, type, half and part; offset, length and timestamp keep their
  // defaults, as checked below.
  MotionControl m(12, MotionControl::TYPE_UP, true, 1);
  EXPECT_EQ(m.beat, 12);
  EXPECT_EQ(m.type, "up");
  EXPECT_TRUE(m.half);
  EXPECT_EQ(m.part, 1);
  EXPECT_EQ(m.offset, 0.0f);
  EXPECT_EQ(m.length, 0);
  EXPECT_EQ(m.timestamp, -1.0f);
  // The constants' names and texts do not always match: TYPE_FRONT is "poum" and TYPE_BACK is
  // "tchic". TYPE_NOT_SET (empty) and TYPE_NONE ("none") are two different values. Other tests
  // here use the raw texts, so changing one affects them too.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {MotionControl::TYPE_NOT_SET, ""},       {MotionControl::TYPE_NONE, "none"},
      {MotionControl::TYPE_FRONT, "poum"},     {MotionControl::TYPE_BACK, "tchic"},
      {MotionControl::TYPE_LEFT, "left"},      {MotionControl::TYPE_RIGHT, "right"},
      {MotionControl::TYPE_UP, "up"},          {MotionControl::TYPE_FINISH, "finish"},
      {MotionControl::TYPE_DIAMOND, "diamond"}};
  for (const auto& [field, text] : texts)
    EXPECT_EQ(field, text);
}

// Every field gets a value other than its default first, so a field left out of copy() would show
// up, for example as a timestamp of -1 instead of 9.5.
TEST(MotionControl, CopyKeepsAllSevenFieldsAndIsIndependent) {
  MotionControl m(3, "left", true, 2);
  m.offset = 0.25f;
  m.length = 4;
  m.timestamp = 9.5f;
  MotionControl c = m.copy();
  EXPECT_EQ(c.beat, 3);
  EXPECT_EQ(c.type, "left");
  EXPECT_TRUE(c.half);
  EXPECT_EQ(c.part, 2);
  EXPECT_EQ(c.offset, 0.25f);
  EXPECT_EQ(c.length, 4);
  EXPECT_EQ(c.timestamp, 9.5f);
  c.beat = 99;
  EXPECT_EQ(m.beat, 3);
}

// Equality rests on beat, type, half and part. Each of the four negative checks below changes
// exactly one of these, so dropping any of them from equals() fails its own line.
TEST(MotionControl, EqualsIgnoresOffsetLengthAndTimestamp) {
  MotionControl a(8, "poum", true, 1);
  MotionControl b(8, "poum", true, 1);
  b.offset = 0.3f;
  b.length = 7;
  b.timestamp = 12.0f;  // b has been scheduled
  EXPECT_TRUE(a.equals(b));
  EXPECT_TRUE(b.equals(a));
  EXPECT_FALSE(a.equals(MotionControl(9, "poum", true, 1)));
  EXPECT_FALSE(a.equals(MotionControl(8, "tchic", true, 1)));
  EXPECT_FALSE(a.equals(MotionControl(8, "poum", false, 1)));
  EXPECT_FALSE(a.equals(MotionControl(8, "poum", true, 0)));
}

// Walks all 81 ordered pairs of the nine type texts, so a new rule for one pair cannot slip in
// unnoticed, nor a rule that holds in one direction only.
TEST(MotionControl, SameAndOppositeTypeTables) {
  const std::vector<std::string> all = {"",      "none", "poum",   "tchic",  "left",
                                        "right", "up",   "finish", "diamond"};
  // Both directions are listed because the order of the arguments must not matter. "tchic" has two
  // opposites, since "diamond" counts as a kind of "poum"; "up", "none", "finish" and the empty
  // text have none.
  const std::vector<std::pair<std::string, std::string>> opposite = {
      {"diamond", "tchic"}, {"poum", "tchic"}, {"tchic", "poum"},
      {"tchic", "diamond"}, {"left", "right"}, {"right", "left"}};
  for (const std::string& a : all) {
    for (const std::string& b : all) {
      // Equal texts are the same type, the empty one included; the only different texts that match
      // are "poum" and "diamond".
      const bool same =
          a == b || (a == "poum" && b == "diamond") || (a == "diamond" && b == "poum");
      EXPECT_EQ(MotionControl::areSameType(a, b), same) << a << " / " << b;
      bool opp = false;
      for (const auto& p : opposite)
        opp = opp || (p.first == a && p.second == b);
      EXPECT_EQ(MotionControl::areOppositeType(a, b), opp) << a << " / " << b;
    }
  }
  EXPECT_TRUE(MotionControl::areSameType("diamond", "poum"));
  EXPECT_TRUE(MotionControl::areSameType("poum", "diamond"));
  EXPECT_FALSE(MotionControl::areSameType("Poum", "poum"));  // case-sensitive
}

// Callers may read a field straight from any accessor's result, because an empty list yields a
// placeholder instead of null.
TEST(ScrollingMotionControlData, AccessorsOnAnEmptyListReturnFreshPlaceholders) {
  ScrollingMotionControlData chart;
  expectPlaceholder(chart.getFirstEntry());
  expectPlaceholder(chart.getLastEntry());
  expectPlaceholder(chart.getSecondToLastEntry());
  expectPlaceholder(chart.getEntryAt(0));
  EXPECT_NE(chart.getFirstEntry(), chart.getFirstEntry());  // fresh each time
  // A write to a placeholder is lost: it is not stored in the list, and the next call returns a
  // new one with beat 0.
  chart.getFirstEntry()->beat = 5;
  expectPlaceholder(chart.getFirstEntry());
  EXPECT_EQ(chart.numberOfEntries(), 0);
  // Removing from an empty list does nothing, and the count stays at 0 instead of going negative.
  chart.removeFirstEntry();
  EXPECT_EQ(chart.numberOfEntries(), 0);
}

// With one entry, first and last are the same record, but there is no second to last, so that
// accessor gives a placeholder and not the single entry. An index equal to the count is already
// out of range.
TEST(ScrollingMotionControlData, AccessorsOnShortLists) {
  ScrollingMotionControlData one = chartOf({4});
  EXPECT_EQ(one.getFirstEntry()->beat, 4);
  EXPECT_EQ(one.getLastEntry()->beat, 4);
  expectPlaceholder(one.getSecondToLastEntry());  // no last movement before the finish
  expectPlaceholder(one.getEntryAt(1));

  ScrollingMotionControlData three = chartOf({1, 2, 3});
  EXPECT_EQ(three.getFirstEntry()->beat, 1);
  EXPECT_EQ(three.getSecondToLastEntry()->beat, 2);
  EXPECT_EQ(three.getLastEntry()->beat, 3);
  EXPECT_EQ(three.getEntryAt(2)->beat, 3);
  expectPlaceholder(three.getEntryAt(3));
  // Indexes count from the current front, so after the removal beat 3 moves from index 2 to index
  // 1.
  three.removeFirstEntry();
  EXPECT_EQ(three.numberOfEntries(), 2);
  EXPECT_EQ(three.getFirstEntry()->beat, 2);
  EXPECT_EQ(three.getEntryAt(1)->beat, 3);
}

// A timestamp written through one chart shows in the other, because both hold the same record.
// Code that needs separate times must copy the chart first.
TEST(ScrollingMotionControlData, HoldsReferencesNotCopies) {
  auto shared = entry(7);
  ScrollingMotionControlData a;
  ScrollingMotionControlData b;
  a.addMotionControl(shared);
  b.addMotionControl(shared);
  a.getFirstEntry()->timestamp = 3.5f;
  EXPECT_EQ(b.getFirstEntry()->timestamp, 3.5f);
  EXPECT_EQ(a.getFirstEntry(), shared);
}

TEST(ScrollingMotionControlData, CopiesAreDeepAndInOrder) {
  ScrollingMotionControlData chart = chartOf({0, 4, 8});
  ScrollingMotionControlData copy = chart.copy();
  ASSERT_EQ(copy.numberOfEntries(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(copy.getEntryAt(i)->beat, chart.getEntryAt(i)->beat);
    // Equal beats alone would also pass if the copy shared its records; comparing the pointers
    // rules that out.
    EXPECT_NE(copy.getEntryAt(i), chart.getEntryAt(i));
  }
  copy.getEntryAt(0)->beat = 100;
  EXPECT_EQ(chart.getEntryAt(0)->beat, 0);
}

// On this ascending chart the copy starts at the first entry whose beat is not below the given
// one. From 4 it keeps both entries on beat 4; 5 is not in the chart, so it starts at 6; 10 lies
// past the end and gives an empty chart.
TEST(ScrollingMotionControlData, CopyFromBeatNumberKeepsTheBeatAndLater) {
  struct Case {
    int from;
    std::vector<int> expected;
  };
  const ScrollingMotionControlData chart = chartOf({2, 4, 4, 6, 9});
  for (const Case& c : std::vector<Case>{
           {4, {4, 4, 6, 9}}, {5, {6, 9}}, {0, {2, 4, 4, 6, 9}}, {10, {}}, {9, {9}}}) {
    ScrollingMotionControlData part = chart.copyFromBeatNumber(c.from);
    std::vector<int> beats;
    for (int i = 0; i < part.numberOfEntries(); ++i)
      beats.push_back(part.getEntryAt(i)->beat);
    EXPECT_EQ(beats, c.expected) << "from " << c.from;
  }
  // Starting at 6 skips beats 2, 4 and 4, so the part's first entry corresponds to index 3 of the
  // original.
  ScrollingMotionControlData part = chart.copyFromBeatNumber(6);
  part.getFirstEntry()->beat = -1;
  EXPECT_EQ(chart.getEntryAt(3)->beat, 6);  // independent copies
}

// Removing 700 of the 1000 entries leaves beats 700 to 999. The copy must start at the current
// front as well, so its index 10 is beat 710, not beat 10.
TEST(ScrollingMotionControlData, ManyRemovalsKeepOrder) {
  ScrollingMotionControlData chart;
  for (int b = 0; b < 1000; ++b)
    chart.addMotionControl(entry(b));
  for (int i = 0; i < 700; ++i)
    chart.removeFirstEntry();
  EXPECT_EQ(chart.numberOfEntries(), 300);
  EXPECT_EQ(chart.getFirstEntry()->beat, 700);
  EXPECT_EQ(chart.getLastEntry()->beat, 999);
  EXPECT_EQ(chart.copy().getEntryAt(10)->beat, 710);
}

TEST(ScrollingMotionControlData, DebugPrintLogsOneLinePerEntry) {
  ScrollingMotionControlData chart;
  chart.addMotionControl(entry(3, "tchic"));
  chart.addMotionControl(entry(5, "finish"));
  // The capture begins after the chart is filled, so the two lines counted come from DebugPrint
  // alone.
  engine::LogCapture log;
  chart.DebugPrint();
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "ScrollingMotionControlData: Element @ 0 type = tchic - beat = 3");
  EXPECT_EQ(log.lines()[1].text,
            "ScrollingMotionControlData: Element @ 1 type = finish - beat = 5");
}

TEST(Records, DefaultsOfNodeStateAndScore) {
  ScrollingNode node;
  EXPECT_EQ(node.id, "");
  // A fresh node's beat is -1, so it cannot be taken for a node on beat 0. Its timestamp starts at
  // 0, though, unlike MotionControl's -1.
  EXPECT_EQ(node.beatNumber, -1);
  EXPECT_EQ(node.timestamp, 0.0f);
  EXPECT_EQ(node.removeCount, 0);
  EXPECT_FALSE(node.completed || node.missed || node.disabled || node.temporary);
  EXPECT_EQ(node.motionControl, nullptr);
  EXPECT_EQ(node.motionDetector, nullptr);
  EXPECT_FALSE(node.gridLine.alive());

  GameState state;
  EXPECT_EQ(state.initialNumberOfLives, 3);
  EXPECT_EQ(state.currentBPM, 100.0f);
  // One beat at 100 beats per minute lasts 60 / 100 = 0.6 seconds, so this default has to change
  // together with currentBPM.
  EXPECT_FLOAT_EQ(state.currentBeatDuration, 0.6f);
  EXPECT_FLOAT_EQ(state.currentAnimationDuration, 0.1f);
  EXPECT_EQ(state.lastBeatTimeStamp, 0.0f);
  EXPECT_EQ(state.playerLevel, PlayerLevel::PLAYER_LEVEL_1);
  EXPECT_EQ(state.currentOrientation, Orientation::LANDSCAPE);
  EXPECT_FALSE(state.gamePaused || state.levelComplete || state.gameOver);

  Score score(2, 0.75f);
  EXPECT_EQ(score.hearts, 2);
  EXPECT_EQ(score.accuracy, 0.75f);
}

// Pins the numbers behind the names, so inserting an enumerator in the middle, which would shift
// the later ones, fails here.
TEST(Records, EnumerationValuesAndConstants) {
  EXPECT_EQ(static_cast<int>(Direction::NONE), 100);
  EXPECT_EQ(static_cast<int>(Direction::DOWN), 3);
  EXPECT_EQ(static_cast<int>(Orientation::ERROR), 3);
  EXPECT_EQ(static_cast<int>(GameplayMode::GAMEPLAY_UP), 5);
  EXPECT_EQ(static_cast<int>(MovementAnalysisResult::RESULT_FAILED_INVERTED), 3);
  EXPECT_EQ(static_cast<int>(PlayerLevel::PLAYER_LEVEL_9), 9);
  EXPECT_EQ(static_cast<int>(PlayerLevel::PLAYER_LEVEL_MAX), 10);
  // The detector modes are separate bits that callers join with |, as in 2 | 4 | 8 = 14; NORMAL is
  // 0, meaning none of them is set.
  EXPECT_EQ(Constants::DETECTOR_MODE_NORMAL, 0);
  EXPECT_EQ(Constants::DETECTOR_MODE_DISABLE_STRICT_CHECKS, 2);
  EXPECT_EQ(Constants::DETECTOR_MODE_HIGHER_THRESHOLD, 4);
  EXPECT_EQ(Constants::DETECTOR_MODE_DISABLE_POINT_BELOW_CHECK, 8);
  EXPECT_EQ(Constants::DEFAULT_NUMBER_OF_LIVES, 3);
  EXPECT_TRUE(Constants::PORTRAIT_MODE);
  EXPECT_EQ(Constants::SHORT_SONG_1, "FirstFlick");
  EXPECT_EQ(Constants::SHORT_SONG_2, "BackBeat");
  EXPECT_EQ(Constants::SHORT_SONG_3, "SideStep");
}

TEST(Records, DebugFlagsStartOffAndReset) {
  for (bool f : {DebugFlags::enableDebugFeatures, DebugFlags::cantLoseMode,
                 DebugFlags::unlockAllSongs, DebugFlags::displayMeasureNumber,
                 DebugFlags::displayFPS, DebugFlags::displayHWInfo, DebugFlags::verboseLogging}) {
    EXPECT_FALSE(f);
  }
  // The flags are shared by the whole process, so without the reset this one would stay on for
  // tests that run later.
  DebugFlags::displayMeasureNumber = true;
  DebugFlags::resetForTests();
  EXPECT_FALSE(DebugFlags::displayMeasureNumber);
}

}  // namespace
}  // namespace game
