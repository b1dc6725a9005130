// chart_check on charts broken one rule at a time.
#include "tools/chart_check/chart_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace chart_check {
namespace {

using game::MotionControl;

// The beat counts from the start of the section that holds the entry: entry(0, ...) in a section
// starting at beat 8 falls on beat 8. A half entry comes half a beat later and passes 1 as the
// last argument, where an entry on the beat passes 0.
MotionControl entry(int beat, const std::string& type, bool half = false) {
  MotionControl m(beat, type, half, half ? 1 : 0);
  return m;
}

// A good song at 120 beats per minute: moves on beats 8 to 15, the finish on beat 20 (10.25 s).
game::SongData goodSong() {
  game::SongData song;
  song.id = song.fileName = "Good";
  song.gameStartBeatNumber = 8;
  song.lastSectionBeatNumber = 12;
  song.usesCustomBeatTrack = true;
  song.customBeatTrackBPM = 120;
  song.customBeatTrackStartTime = 0.25f;
  // At half a second a beat from 0.25 s, the thirtieth beat falls at 14.75 s, inside the 16 s of
  // audio. The broken case with 40 beats would reach 19.75 s.
  song.customBeatTrackNumberOfBeats = 30;
  game::SongSection moves;
  moves.type = game::SongSection::TYPE_SCRIPTED;
  moves.beatNumberStart = 8;
  // Even beats are poum and odd ones tchic, four of each, which the summary test counts.
  for (int b = 0; b < 8; ++b)
    moves.motionControls.push_back(entry(b, b % 2 ? "tchic" : "poum"));
  game::SongSection finish;
  finish.type = game::SongSection::TYPE_SCRIPTED;
  finish.beatNumberStart = 20;
  finish.motionControls.push_back(entry(0, "finish"));
  song.sections = {moves, finish};
  return song;
}

// "finish" is not in this list, yet the good song ends with it and passes, so the check has to
// accept it without its being taught.
const std::vector<std::string> TIER_2 = {"poum", "diamond", "tchic"};
// Leaves room for the finish on beat 20 at 10.25 s; a finish moved to beat 40 lands at 20.25 s,
// after the music.
constexpr double AUDIO_SECONDS = 16.0;

TEST(tools_chart_check, AGoodSongPassesWithItsSummary) {
  const Report r = checkSong(goodSong(), TIER_2, false, AUDIO_SECONDS);
  EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors.front());
  EXPECT_EQ(r.movesByType.at("poum"), 4);
  EXPECT_EQ(r.movesByType.at("tchic"), 4);
  EXPECT_NEAR(r.chartMinutes, 6.0 / 60.0, 1e-6);  // beat 8 to beat 20 at 0.5 s a beat
  // Four moves of a type in 0.1 minute make 40.0 a minute. Diamond is allowed but not used here,
  // and the summary leaves it out.
  EXPECT_EQ(r.summary(), "poum 40.0/min, tchic 40.0/min");
}

TEST(tools_chart_check, EachBrokenRuleIsReported) {
  using Edit = std::function<void(game::SongData&)>;
  // The reference return type has to be spelled out: a deduced one would return a copy, and the
  // edits would change that copy instead of the song.
  auto m = [](game::SongData& s) -> std::vector<MotionControl>& {
    return s.sections[0].motionControls;
  };
  const struct {
    const char* rule;
    Edit edit;
    const char* message;
  } cases[] = {
      {"beats go back", [&](auto& s) { m(s)[3].beat = 1; }, "beats go back"},
      {"three on a beat",
       [&](auto& s) {
         // Together with the untouched entry 0, beat 8 now holds one entry on the beat and two
         // half entries.
         m(s)[1] = entry(0, "tchic", true);
         m(s)[2] = entry(0, "poum", true);
       },
       "three entries"},
      {"pair not half a beat later", [&](auto& s) { m(s)[1] = entry(0, "tchic"); }, "half a beat"},
      {"too early for the look-ahead", [&](auto& s) { s.sections[0].beatNumberStart = 6; },
       "look-ahead"},
      {"no room for the countdown", [&](auto& s) { s.gameStartBeatNumber = 2; }, "countdown"},
      {"no finish", [&](auto& s) { s.sections[1].motionControls[0].type = "poum"; },
       "not \"finish\""},
      {"finish in the middle", [&](auto& s) { m(s)[4].type = "finish"; }, "before the end"},
      {"move not taught", [&](auto& s) { m(s)[2].type = "left"; }, "not taught"},
      {"finish after the music", [&](auto& s) { s.sections[1].beatNumberStart = 40; },
       "music ends"},
      {"beat track too long", [&](auto& s) { s.customBeatTrackNumberOfBeats = 40; }, "beat track"},
      {"rainbow outside", [&](auto& s) { s.lastSectionBeatNumber = 30; }, "lastSectionBeatNumber"},
      {"no moves", [&](auto& s) { s.sections.erase(s.sections.begin()); }, "at least one move"},
  };
  for (const auto& c : cases) {
    // Every case edits its own fresh song, so one broken rule cannot show up in the errors of the
    // next.
    game::SongData song = goodSong();
    c.edit(song);
    const Report r = checkSong(song, TIER_2, false, AUDIO_SECONDS);
    // Ends the test if nothing was reported, because the failure message below reads the first
    // error.
    ASSERT_FALSE(r.ok()) << c.rule;
    bool found = false;
    for (const std::string& e : r.errors)
      found = found || e.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << c.rule << ": " << r.errors.front();
  }
}

TEST(tools_chart_check, TierOneAllowsOneMovePerBeat) {
  game::SongData song = goodSong();
  // The tchic of beat 9 becomes a second poum half a beat after the one on beat 8. The two checks
  // below differ only in the flag, so it alone makes this pair an error.
  song.sections[0].motionControls[1] = entry(0, "poum", true);
  EXPECT_TRUE(checkSong(song, {"poum", "tchic"}, false, AUDIO_SECONDS).ok());
  const Report r = checkSong(song, {"poum", "tchic"}, true, AUDIO_SECONDS);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.errors.front().find("one a beat"), std::string::npos);
}

TEST(tools_chart_check, AnUpwardMoveCountsOnlyWithItsWholeLongRun) {
  // A run counts when it is long enough and the next move waits until it is over. From beat 8,
  // length 10 ends at 18: a move on 17 cuts it short and one on 18 does not. Length 4 is not
  // counted even with free beats up to 16.
  const struct {
    int length;    // of the upward move at beat 8
    int nextBeat;  // of the move after it
    int counted;
  } cases[] = {{8, 16, 1}, {8, 15, 0}, {10, 17, 0}, {10, 18, 1}, {4, 16, 0}};
  for (const auto& c : cases) {
    game::SongData song = goodSong();
    auto& moves = song.sections[0].motionControls;
    moves.erase(moves.begin() + 1, moves.end());
    moves[0] = entry(0, "up");
    moves[0].length = c.length;
    // Entries are relative to the section start, so the absolute beat loses 8.
    moves.push_back(entry(c.nextBeat - 8, "poum"));
    song.sections[1].beatNumberStart = 20;
    const Report r = checkSong(song, {"poum", "up"}, false, AUDIO_SECONDS);
    EXPECT_EQ(r.upsWithLongRun, c.counted) << "length " << c.length << ", next " << c.nextBeat;
  }
}

// Four tiers of two songs each that keep the ladder: medians 40, 50, 60, 70 (+25 %, +20 %,
// +17 %), the first song of each of the first three tiers the gentlest.
std::vector<SongDifficulty> goodLadder() {
  // The fields are id, tier, whether it is the short song, moves per minute and upward moves with
  // a long run. With two songs a tier's median is their mean: 35 and 45 give 40.
  return {{"s1", 1, true, 35, 0},  {"a1", 1, false, 45, 0}, {"s2", 2, true, 45, 0},
          {"a2", 2, false, 55, 0}, {"s3", 3, true, 55, 0},  {"a3", 3, false, 65, 0},
          {"a4", 4, false, 68, 6}, {"b4", 4, false, 72, 7}};
}

TEST(tools_chart_check, TheLadderRisesTierByTier) {
  const Ladder good = checkLadder(goodLadder());
  EXPECT_TRUE(good.ok()) << (good.errors.empty() ? "" : good.errors.front());
  EXPECT_EQ(good.medians, (std::vector<double>{40, 50, 60, 70}));
  EXPECT_EQ(good.summary(),
            "tier 1 40.0/min, tier 2 50.0/min (+25 %), tier 3 60.0/min (+20 %), tier 4 70.0/min "
            "(+17 %)");
  const struct {
    const char* rule;
    std::size_t song;
    double movesPerMinute;
    int ups;
    const char* message;
  } cases[] = {
      {"a flat step", 5, 57, 0, "not 15 % above"},  // tier 3's median falls to 56
      {"denser than the tier above", 1, 52, 0, "a1 (tier 1, 52.0/min) is denser"},
      {"short song not the gentlest", 0, 46, 0, "not gentler than a1"},
      {"too few ups", 6, 68, 5, "a4 has 5 upward moves"},
  };
  // One edit can break two rules, so all errors are searched. Raising a1 to 52 also lifts tier 1's
  // median to 43.5, which leaves tier 2 only 14.9 % above it.
  for (const auto& c : cases) {
    std::vector<SongDifficulty> songs = goodLadder();
    songs[c.song].movesPerMinute = c.movesPerMinute;
    songs[c.song].upsWithLongRun = c.ups;
    const Ladder ladder = checkLadder(songs);
    ASSERT_FALSE(ladder.ok()) << c.rule;
    bool found = false;
    for (const std::string& e : ladder.errors)
      found = found || e.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << c.rule << ": " << ladder.errors.front();
  }
}

// An unreadable song must throw: a returned length could be mistaken for that of a real song.
TEST(tools_chart_check, AFileThatIsNotOggIsRejected) {
  EXPECT_THROW(oggSeconds("/nonexistent/Song.ogg"), std::runtime_error);
}

}  // namespace
}  // namespace chart_check
