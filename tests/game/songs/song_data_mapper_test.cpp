// The chart builder SongDataMapper.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "game/songs/song_data_mapper.h"

namespace game {
namespace {

// Builds small songs in memory, turns them into charts and compares the resulting beats, types and
// log lines. A scripted section adds its start to each entry's own beat, while a loop ignores
// those beats and places entries by their position, round after round. Sections of other types add
// nothing, and the chart keeps the order of the sections. A LogCapture has to be alive before the
// chart is built to catch the builder's lines.
SongSection section(const std::string& type, int start, std::vector<MotionControl> entries,
                    int loops = 0) {
  SongSection s;
  s.type = type;
  s.beatNumberStart = start;
  s.numberOfLoops = loops;
  s.motionControls = std::move(entries);
  return s;
}

// Makes a plain entry; a test that needs half, part or offset sets it on the entry afterwards.
MotionControl mc(int beat, const std::string& type) {
  return MotionControl(beat, type, false, 0);
}

// Reduces a chart to beat and type, so that one comparison covers order, count and position. Other
// fields need checks of their own.
std::vector<std::pair<int, std::string>> beats(const ScrollingMotionControlData& chart) {
  std::vector<std::pair<int, std::string>> out;
  for (int i = 0; i < chart.numberOfEntries(); ++i) {
    out.emplace_back(chart.getEntryAt(i)->beat, chart.getEntryAt(i)->type);
  }
  return out;
}

ScrollingMotionControlData build(const SongData& song) {
  return SongDataMapper::getScrollingSectionForSongAndPlayerLevel(song,
                                                                  PlayerLevel::PLAYER_LEVEL_1);
}

TEST(SongDataMapper, NoSectionsGivesAnEmptyChartAndTwoLines) {
  SongData song;
  song.songName = "Quiet";
  engine::LogCapture log;
  EXPECT_EQ(build(song).numberOfEntries(), 0);
  // An ASSERT, since the lines are indexed right after it.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "Computing motion control list for song Quiet");
  EXPECT_EQ(log.lines()[1].text, "Song has 0 section(s)");
}

TEST(SongDataMapper, LoopOfFourTimesThreeFromBeat32WithRests) {
  SongData song;
  // The beats of 7 are ignored: position i of round r falls on 32 + 4r + i, so "left" in the
  // second round is at 32 + 4 + 3 = 39. The rest uses up its position without making an entry,
  // which leaves 33, 37 and 41 empty and gives nine entries, not twelve.
  song.sections = {
      section("loop", 32, {mc(7, "poum"), mc(7, "none"), mc(7, "tchic"), mc(7, "left")}, 3)};
  song.sections[0].motionControls[2].half = true;
  song.sections[0].motionControls[2].part = 1;
  song.sections[0].motionControls[3].offset = 0.1f;
  engine::LogCapture log;
  ScrollingMotionControlData chart = build(song);
  EXPECT_TRUE(log.contains("Adding loop (x3) of 4 motion control(s) - starting @ 32"));
  EXPECT_EQ(beats(chart), (std::vector<std::pair<int, std::string>>{{32, "poum"},
                                                                    {34, "tchic"},
                                                                    {35, "left"},
                                                                    {36, "poum"},
                                                                    {38, "tchic"},
                                                                    {39, "left"},
                                                                    {40, "poum"},
                                                                    {42, "tchic"},
                                                                    {43, "left"}}));
  EXPECT_TRUE(chart.getEntryAt(1)->half);  // half, part, offset, length stay as in the file
  EXPECT_EQ(chart.getEntryAt(1)->part, 1);
  EXPECT_EQ(chart.getEntryAt(2)->offset, 0.1f);
}

TEST(SongDataMapper, EmptyLoopsLogAndAddNothing) {
  SongData song;
  // Three ways to get nothing: no rounds, no entries, and a negative number of rounds. The log
  // still gives the count as it stands in the section, even -3.
  song.sections = {section("loop", 8, {mc(0, "poum")}, 0), section("loop", 8, {}, 5),
                   section("loop", 8, {mc(0, "poum")}, -3)};
  engine::LogCapture log;
  EXPECT_EQ(build(song).numberOfEntries(), 0);
  EXPECT_TRUE(log.contains("Adding loop (x0) of 1 motion control(s) - starting @ 8"));
  EXPECT_TRUE(log.contains("Adding loop (x5) of 0 motion control(s) - starting @ 8"));
  EXPECT_TRUE(log.contains("Adding loop (x-3) of 1 motion control(s) - starting @ 8"));
}

TEST(SongDataMapper, ScriptedSectionsShiftAndRebuildTheSame) {
  SongData song;
  song.songName = "Again";
  // Unlike a loop, a scripted section keeps its "none" entry, here at 16 + 2 = 18.
  song.sections = {section("scripted", 16, {mc(0, "poum"), mc(2, "none"), mc(4, "finish")})};
  engine::LogCapture log;
  // The second round would start at 32 instead of 16 if building shifted the song's own entries.
  for (int round = 0; round < 2; ++round) {
    ScrollingMotionControlData chart = build(song);
    EXPECT_EQ(beats(chart), (std::vector<std::pair<int, std::string>>{
                                {16, "poum"}, {18, "none"}, {20, "finish"}}));
  }
  EXPECT_EQ(song.sections[0].motionControls[0].beat, 0);  // the record is unchanged
  EXPECT_EQ(log.count("Scripted section 1 has 3 motion control(s)"), 2);
}

TEST(SongDataMapper, SectionsInFileOrderRandomizedSkippedSilently) {
  SongData song;
  // Only the first, fourth and fifth sections produce entries. The last one lands on beat 2, after
  // 9, because nothing sorts the chart.
  song.sections = {section("scripted", 0, {mc(1, "poum")}),
                   section("randomized", 4, {mc(0, "left"), mc(1, "right")}, 2),
                   section("Loop", 4, {mc(0, "left")}, 2),  // types are case-sensitive
                   section("loop", 8, {mc(0, "up")}, 2), section("scripted", 2, {mc(0, "finish")})};
  engine::LogCapture log;
  ScrollingMotionControlData chart = build(song);
  EXPECT_EQ(beats(chart), (std::vector<std::pair<int, std::string>>{
                              {1, "poum"}, {8, "up"}, {9, "up"}, {2, "finish"}}));  // not sorted
  EXPECT_TRUE(log.contains("Song has 5 section(s)"));
  EXPECT_TRUE(log.contains("Scripted section 1 has 1 motion control(s)"));
  // The number is the section's place in the song, so the skipped ones are counted too.
  EXPECT_TRUE(log.contains("Scripted section 5 has 1 motion control(s)"));
  EXPECT_EQ(log.lines().size(), 5u);  // two heads, two scripted lines, one loop line
}

TEST(SongDataMapper, ThePlayerLevelDoesNotMatterAndEntriesAreIndependent) {
  SongData song;
  song.sections = {section("scripted", 4, {mc(0, "poum")})};
  ScrollingMotionControlData a =
      SongDataMapper::getScrollingSectionForSongAndPlayerLevel(song, PlayerLevel::PLAYER_LEVEL_0);
  ScrollingMotionControlData b =
      SongDataMapper::getScrollingSectionForSongAndPlayerLevel(song, PlayerLevel::PLAYER_LEVEL_MAX);
  EXPECT_EQ(beats(a), beats(b));
  // Changing one chart must reach neither the other chart nor the song, so each build has to make
  // its own entries.
  a.getFirstEntry()->beat = 99;
  EXPECT_EQ(b.getFirstEntry()->beat, 4);
  EXPECT_EQ(song.sections[0].motionControls[0].beat, 0);
}

TEST(SongDataMapper, HostileNumbersStayBounded) {
  SongData song;
  // Each round of the first loop is two beats long, so "poum" falls on 2147483640, 42, 44 and 46
  // (last digits). The next would be 2147483648, one past the largest 32-bit value, and the loop
  // ends there. In the scripted section the entry at +1 is dropped for the same reason, but the
  // one at -1 still fits and is kept.
  song.sections = {section("loop", 2147483640, {mc(0, "poum"), mc(0, "none")}, 2147483647),
                   section("scripted", 2147483647, {mc(1, "poum"), mc(-1, "tchic")}),
                   section("loop", 0, {mc(0, "none")}, 2147483647)};  // rests only: instant
  engine::LogCapture log;
  ScrollingMotionControlData chart = build(song);
  EXPECT_EQ(beats(chart), (std::vector<std::pair<int, std::string>>{{2147483640, "poum"},
                                                                    {2147483642, "poum"},
                                                                    {2147483644, "poum"},
                                                                    {2147483646, "poum"},
                                                                    {2147483646, "tchic"}}));
  EXPECT_TRUE(log.contains("outside the 32-bit range"));

  SongData big;
  // One entry per beat from 0, so when the cap stops the loop the last beat is one less than the
  // number of entries.
  big.sections = {section("loop", 0, {mc(0, "poum")}, 2147483647)};
  ScrollingMotionControlData full = build(big);
  EXPECT_EQ(full.numberOfEntries(), SongDataMapper::MAX_CHART_ENTRIES);
  EXPECT_EQ(full.getLastEntry()->beat, SongDataMapper::MAX_CHART_ENTRIES - 1);
}

TEST(SongDataMapper, InitializeSetsTheFlag) {
  // The flag is static and outlives a test, so it is cleared first; otherwise the result would
  // depend on what ran before.
  SongDataMapper::resetForTests();
  EXPECT_FALSE(SongDataMapper::isInitialized());
  SongDataMapper::initialize();
  EXPECT_TRUE(SongDataMapper::isInitialized());
}

}  // namespace
}  // namespace game
