// The command line of autoplay and the figures it prints: what each argument sets, the first
// bad argument named, the nearest-rank percentiles of the frame times and the memory check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/autoplay/frame_times.h"
#include "tools/autoplay/options.h"
#include "tools/autoplay/report.h"

namespace game::autoplay {
namespace {

// Checks the parts of autoplay that need no scene: reading arguments, ranking frame times and
// comparing memory between rounds. The parser tests walk tables of argument lists. A GoodCase row
// states all the fields it compares, so defaults are checked along with the arguments given.
// Failure shows as an empty result with an error text, in which the bad rows look for a fragment.
struct GoodCase {
  std::vector<std::string> args;
  std::vector<std::string> songs;
  int rounds;
  double spread;
  double bias;
  double miss;
  int continues;
  std::optional<double> memory;
};

TEST(AutoplayOptions, EachArgumentSetsItsField) {
  // Rounds and continues default to 1. A bare --memory means a tolerance of 0.05, while a number
  // after it replaces that; without the argument the tolerance stays empty.
  const std::vector<GoodCase> cases{
      {{"--song", "A", "--song", "B"}, {"A", "B"}, 1, 0, 0, 0, 1, std::nullopt},
      {{"--short", "--rounds", "6", "--memory"}, shortSongIds(), 6, 0, 0, 0, 1, 0.05},
      {{"--song", "A", "--memory", "0.1", "--spread", "0.04"}, {"A"}, 1, 0.04, 0, 0, 1, 0.1},
      {{"--song", "A", "--bias", "-0.02", "--miss", "0.5", "--continues", "0"},
       {"A"},
       1,
       0,
       -0.02,
       0.5,
       0,
       std::nullopt},
  };
  for (const GoodCase& c : cases) {
    std::string error;
    const auto options = parseOptions(c.args, error);
    ASSERT_TRUE(options) << c.args.front() << ": " << error;
    EXPECT_EQ(options->songs, c.songs);
    EXPECT_EQ(options->rounds, c.rounds);
    EXPECT_DOUBLE_EQ(options->def.player.timingSpread, c.spread);
    EXPECT_DOUBLE_EQ(options->def.player.timingBias, c.bias);
    EXPECT_DOUBLE_EQ(options->def.player.missRate, c.miss);
    EXPECT_EQ(options->def.continues, c.continues);
    EXPECT_EQ(options->memoryTolerance, c.memory);
  }
}

TEST(AutoplayOptions, TheFirstBadArgumentIsNamed) {
  // Most rows begin with --all so that a song is chosen and the argument after it is the one at
  // fault.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{}, "no song"},
      {{"--song"}, "\"--song\""},
      {{"--all", "--rounds", "0"}, "--rounds needs a valid number, not \"0\""},
      {{"--all", "--rounds", "2.5"}, "not \"2.5\""},
      {{"--all", "--miss", "1.5"}, "--miss needs a valid number"},
      {{"--all", "--spread", "fast"}, "not \"fast\""},
      {{"--all", "--seed"}, "--seed needs a number"},
      {{"--all", "--wat"}, "\"--wat\""},
  };
  for (const auto& [args, expected] : cases) {
    std::string error;
    EXPECT_FALSE(parseOptions(args, error));
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

TEST(FrameTimes, PercentilesAreTheNearestRank) {
  struct Case {
    std::vector<double> samples;
    double p;
    double expected;
  };
  // The rank is p percent of the count, rounded up: of four samples, 50 gives rank 2, while 51
  // gives 2.04 and so rank 3. Zero still picks the smallest sample, and an empty list yields 0.
  const std::vector<Case> cases{
      {{}, 50, 0},           {{7}, 99, 7},           {{4, 1, 3, 2}, 50, 2},
      {{4, 1, 3, 2}, 51, 3}, {{4, 1, 3, 2}, 100, 4}, {{4, 1, 3, 2}, 0, 1},
  };
  for (Case c : cases)
    EXPECT_DOUBLE_EQ(percentile(c.samples, c.p), c.expected) << c.p;
  std::vector<double> hundred;
  // Filled from 100 down to 1, so the right answers depend on the samples being ranked by value
  // and not by position.
  for (int i = 100; i >= 1; --i)
    hundred.push_back(i);
  const FramePercentiles all = framePercentiles(hundred);
  EXPECT_EQ(all.frames, 100);
  EXPECT_DOUBLE_EQ(all.p95, 95);
  EXPECT_DOUBLE_EQ(all.p99, 99);
  EXPECT_DOUBLE_EQ(all.max, 100);
}

TEST(MemoryCheck, TheLastRoundIsHeldToTheFirst) {
  // Growth from 100 to 104 is 4 percent and passes despite the 200 between; 100 to 106 is 6
  // percent and fails. A single round has no growth.
  EXPECT_TRUE((MemoryCheck{{100, 200, 104}, 0.05}).withinTolerance());
  EXPECT_FALSE((MemoryCheck{{100, 90, 106}, 0.05}).withinTolerance());
  EXPECT_DOUBLE_EQ((MemoryCheck{{100}, 0.05}).growth(), 0);
}

}  // namespace
}  // namespace game::autoplay
