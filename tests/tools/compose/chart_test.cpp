// Chart generation on a tiny score: the moves follow the drums, keep to the tier and leave the
// scheduler what it needs.
#include "tools/compose/chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace compose {
namespace {

using game::MotionControl;

// Beats 0-7 intro, 8-15 kick and snare, 16-23 pairs and a riser, 24-39 claps, 40-47 outro.
Score tinyScore(int tier, int diamondEvery) {
  // Sixteen steps make a bar of four beats, so "x..." is a hit on the beat, and a one-bar pattern
  // repeats through its section. The snare and clap steps 4 and 12 are the odd beats. In section
  // b, kick steps 8 and 10 lie half a beat apart, which is what makes the pairs.
  const std::string text = R"({"id": "Tiny", "tempo": 120, "key": "C major",
    "chart": {"tier": )" + std::to_string(tier) +
                           R"(, "diamondEvery": )" + std::to_string(diamondEvery) +
                           R"(, "upLength": 8},
    "instruments": {"kick": {"type": "kick"}, "snare": {"type": "snare"},
      "clap": {"type": "clap"}, "riser": {"type": "riser"}},
    "sections": [
      {"name": "intro", "bars": 2, "parts": {"kick": "x...x...x...x..."}, "chart": 1},
      {"name": "a", "bars": 2, "parts": {"kick": "x...x...x...x...", "snare": "....x.......x..."}, "chart": 1},
      {"name": "b", "bars": 2, "riser": 1, "parts": {"kick": "x...x...x.x.x...", "snare": "....x.......x..."},
       "chart": {"every": 1, "pairs": true}},
      {"name": "c", "bars": 4, "rainbow": true, "parts": {"kick": "x...x...x...x...", "clap": "....x.......x..."}, "chart": 1},
      {"name": "outro", "bars": 2, "parts": {"kick": "x...x...x...x..."}}]})";
  return parseScore(text, "Tiny.json");
}

std::vector<MotionControl> movesFor(int tier, int diamondEvery = 4) {
  const Score score = tinyScore(tier, diamondEvery);
  return chartMoves(score, arrange(score));
}

// Checks both directions: no move outside the tier's list, and as many different moves as the list
// has. Together they mean the two sets are equal.
TEST(tools_compose_chart, EachTierUsesOnlyTheMovesTaughtUpToIt) {
  for (int tier = 1; tier <= 4; ++tier) {
    const std::vector<std::string> allowed = movesOfTier(tier);
    std::vector<std::string> used;
    for (const MotionControl& m : movesFor(tier)) {
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), m.type), allowed.end())
          << "tier " << tier << " uses " << m.type;
      if (std::find(used.begin(), used.end(), m.type) == used.end())
        used.push_back(m.type);
    }
    // Every move the tier has taught shows up in this score.
    EXPECT_EQ(used.size(), allowed.size()) << "tier " << tier;
  }
}

TEST(tools_compose_chart, MovesFollowTheDrumsAndLeaveTheLookAheadFree) {
  // A diamondEvery of 0 turns diamonds off, so the kicks below can be expected as plain forward
  // moves.
  const std::vector<MotionControl> moves = movesFor(2, 0);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.front().beat, 8);  // the intro's kicks on beats 0-7 come too early
  for (const MotionControl& m : moves) {
    if (m.beat >= 8 && m.beat < 16) {
      // Odd beats have a kick and a snare together, and the snare decides the move there.
      EXPECT_EQ(m.type, m.beat % 2 == 0 ? MotionControl::TYPE_FRONT : MotionControl::TYPE_BACK);
    }
  }
}

TEST(tools_compose_chart, TierOneHasOneMovePerBeatAndLaterTiersPairHalfABeatApart) {
  const std::vector<MotionControl> easy = movesFor(1);
  // The strict comparison rules out two entries on one beat; the later tiers below may repeat a
  // beat, but not go back.
  for (std::size_t i = 1; i < easy.size(); ++i)
    EXPECT_LT(easy[i - 1].beat, easy[i].beat);
  const std::vector<MotionControl> moves = movesFor(2);
  int pairs = 0;
  for (std::size_t i = 1; i < moves.size(); ++i) {
    EXPECT_LE(moves[i - 1].beat, moves[i].beat);
    // Two neighbours on the same beat are a pair; the checks below are for its second entry.
    if (moves[i].beat != moves[i - 1].beat)
      continue;
    ++pairs;
    EXPECT_FALSE(moves[i - 1].half);
    EXPECT_TRUE(moves[i].half);
    EXPECT_EQ(moves[i].part, 1);
    // A pair is followed by a free beat: after the one on beat 18 the next move comes on beat 20
    // at the earliest. The last pair of a song may have nothing after it.
    if (i + 1 < moves.size()) {
      EXPECT_GE(moves[i + 1].beat, moves[i].beat + 2);
    }
  }
  EXPECT_EQ(pairs, 2);  // beat 2 of each bar of section b: kick, then kick half a beat later
}

TEST(tools_compose_chart, ARiserGivesAnUpwardMoveWithItsLongRun) {
  const std::vector<MotionControl> moves = movesFor(4);
  const auto up = std::find_if(moves.begin(), moves.end(), [](const MotionControl& m) {
    return m.type == MotionControl::TYPE_UP;
  });
  ASSERT_NE(up, moves.end());
  // The riser sits in section b, and the upward move lands on the first beat of the section after
  // it.
  EXPECT_EQ(up->beat, 24);
  EXPECT_EQ(up->length, 8);
  // The move after it must exist before it is read. The run takes beats 24 to 32, so that move may
  // not come before 33.
  ASSERT_NE(up + 1, moves.end());
  EXPECT_GE((up + 1)->beat, 24 + 8 + 1);
}

TEST(tools_compose_chart, BackToBackRisersEachGiveAnUpwardMove) {
  // Section b starts with an upward move that frees beat 25 on, then moves every second beat
  // under its own riser: they must stop in time for section c's upward move at beat 28.
  const Score score = parseScore(R"({"id": "Ups", "tempo": 120, "key": "C major",
    "chart": {"tier": 4, "upLength": 8},
    "instruments": {"kick": {"type": "kick"}, "riser": {"type": "riser"}},
    "sections": [
      {"name": "intro", "bars": 2, "parts": {"kick": "x...x...x...x..."}, "chart": 1},
      {"name": "a", "bars": 2, "riser": 1, "parts": {"kick": "x...x...x...x..."}, "chart": 1},
      {"name": "b", "bars": 3, "riser": 1, "parts": {"kick": "x...x...x...x..."}, "chart": 2},
      {"name": "c", "bars": 4, "parts": {"kick": "x...x...x...x..."}, "chart": 1},
      {"name": "outro", "bars": 2, "parts": {"kick": "x...x...x...x..."}}]})",
                                 "Ups.json");
  std::vector<int> ups;
  for (const MotionControl& m : chartMoves(score, arrange(score))) {
    if (m.type == MotionControl::TYPE_UP)
      ups.push_back(m.beat);
  }
  // Section a ends where beat 16 begins, and section b, three bars long, where beat 28 begins. The
  // first run of 8 beats is over by 24, and section b's own moves must then leave the beats before
  // 28 clear enough for the second.
  EXPECT_EQ(ups, (std::vector<int>{16, 28}));
}

TEST(tools_compose_chart, ClapsAlternateLeftAndRightAndKicksCarryDiamonds) {
  std::vector<std::string> sides;
  int diamonds = 0, forwards = 0;
  for (const MotionControl& m : movesFor(3, 4)) {
    if (m.type == MotionControl::TYPE_LEFT || m.type == MotionControl::TYPE_RIGHT)
      sides.push_back(m.type);
    diamonds += m.type == MotionControl::TYPE_DIAMOND;
    // A diamond takes the place of a forward move, so both types count as forward here.
    forwards += m.type == MotionControl::TYPE_FRONT || m.type == MotionControl::TYPE_DIAMOND;
  }
  // Without enough claps the alternation below would pass while proving little.
  ASSERT_GE(sides.size(), 4u);
  for (std::size_t i = 0; i < sides.size(); ++i) {
    EXPECT_EQ(sides[i], i % 2 == 0 ? MotionControl::TYPE_LEFT : MotionControl::TYPE_RIGHT);
  }
  // Every fourth forward move is a diamond, and the integer division drops an unfinished group: 10
  // forward moves would give 2 diamonds.
  EXPECT_EQ(diamonds, forwards / 4);
}

TEST(tools_compose_chart, TheSongFileFramesTheChart) {
  const Score score = tinyScore(1, 0);
  const Arrangement arrangement = arrange(score);
  // The audio outlasts the music by three seconds, which leaves room for the finish and adds to
  // the beat count checked below.
  const double seconds = arrangement.musicEnd + 3.0;
  const game::SongData song = buildSongData(score, arrangement, seconds);
  EXPECT_EQ(song.id, "Tiny");
  EXPECT_EQ(song.fileName, "Tiny");
  EXPECT_EQ(song.gameStartBeatNumber, 8);
  // Beat 24 is where section c starts, the one marked "rainbow" in the score.
  EXPECT_EQ(song.lastSectionBeatNumber, 24);
  EXPECT_TRUE(song.usesCustomBeatTrack);
  EXPECT_FLOAT_EQ(song.customBeatTrackBPM, 120.0f);
  EXPECT_FLOAT_EQ(song.customBeatTrackStartTime, 0.25f);
  // The added 1 is for beat 0, which falls on the start time itself. Audio of 10.25 s would hold
  // 20 whole beats after it, so 21 in all.
  EXPECT_EQ(song.customBeatTrackNumberOfBeats, static_cast<int>((seconds - 0.25) / 0.5) + 1);
  ASSERT_FALSE(song.sections.empty());
  // The intro has no moves, so section a comes first: a kick on every beat, a loop of one
  // bar, twice.
  const game::SongSection& a = song.sections[0];
  EXPECT_EQ(a.type, game::SongSection::TYPE_LOOP);
  EXPECT_EQ(a.beatNumberStart, 8);
  EXPECT_EQ(a.numberOfLoops, 2);
  // Four entries played twice cover the eight beats from 8 to 15, so the loop is stored once and
  // not written out.
  EXPECT_EQ(a.motionControls.size(), 4u);
  const game::SongSection& finish = song.sections.back();
  ASSERT_EQ(finish.motionControls.size(), 1u);
  EXPECT_EQ(finish.motionControls[0].type, MotionControl::TYPE_FINISH);
  // The last move is on beat 39, the end of section c, and the finish follows four beats later.
  EXPECT_EQ(finish.beatNumberStart, 39 + 4);
  EXPECT_EQ(song.endOfSongBeatNumber, 43);
  // Audio that stops before the music does is refused with an exception, so no song data is built
  // from it.
  EXPECT_THROW(buildSongData(score, arrangement, arrangement.musicEnd - 2.0), std::runtime_error);
}

}  // namespace
}  // namespace compose
