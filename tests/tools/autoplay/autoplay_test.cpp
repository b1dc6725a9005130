// Songs played by autoplay through the real scenes: what the report says of planned misses,
// inversions and late moves, a continue taken or not, two songs in one session, and a song the
// catalogue does not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/gameplay/constants.h"
#include "tests/game/support/game_world.h"
#include "tools/autoplay/autoplay.h"

namespace game::autoplay {
namespace {

// The shortest long song: it offers a continue after a game over.
const std::string LONG_SONG = "LazySunday";

std::unique_ptr<Autoplay> session(const AutoplayDef& def = {}) {
  GameWorld::resetStatics({});
  return std::make_unique<Autoplay>(def);
}

// Marks takes at the given fractions of the chart missed or inverted.
std::function<void(sim::SimulatedPlayer&)> at(std::vector<double> fractions, bool inverted) {
  return [=](sim::SimulatedPlayer& p) {
    for (double f : fractions) {
      sim::Take& take = p.takes()[static_cast<std::size_t>(f * double(p.takes().size() - 1))];
      (inverted ? take.inverted : take.missed) = true;
    }
  };
}

// Three takes in a row missed from half-way: the game is over.
void threeMissesHalfWay(sim::SimulatedPlayer& p) {
  const std::size_t half = p.takes().size() / 2;
  for (std::size_t i = half; i < half + 3; ++i)
    p.takes()[i].missed = true;
}

int movements(Autoplay& autoplay, const std::string& song) {
  int count = 0;
  autoplay.play(song, [&](sim::SimulatedPlayer& p) { count = int(p.takes().size()); });
  return count;
}

struct ShortSongCase {
  const char* name;
  sim::SimulatedPlayerDef player;
  std::function<void(sim::SimulatedPlayer&)> edit;
  int missed;
  int inverted;
  int forgiven;
  bool allLate;  ///< every made move is judged good, none perfect
  int hearts;
};

void PrintTo(const ShortSongCase& c, std::ostream* os) {
  *os << c.name;
}

class ShortSong : public ::testing::TestWithParam<ShortSongCase> {};

TEST_P(ShortSong, TheReportCountsEveryJudgementOnce) {
  const ShortSongCase& c = GetParam();
  auto autoplay = session({.player = c.player});
  const int takes = movements(*autoplay, Constants::SHORT_SONG_1);
  const SongReport report = autoplay->play(Constants::SHORT_SONG_1, c.edit);
  ASSERT_TRUE(report.faults.empty()) << report.faults.front();
  const Judgements& j = report.judgements;
  EXPECT_EQ(j.missed, c.missed);
  EXPECT_EQ(j.inverted, c.inverted);
  EXPECT_EQ(j.forgiven, c.forgiven);
  EXPECT_EQ(j.made() + j.missed + j.inverted, takes);
  EXPECT_EQ(c.allLate ? j.perfect : j.good, 0);
  EXPECT_EQ(report.hearts, c.hearts);
  EXPECT_EQ(report.accuracy == 1.0f, j.good == 0 && j.missed + j.inverted == 0);
  EXPECT_GT(report.frames.frames, 0);
  EXPECT_GE(report.frames.max, report.frames.p50);
}

INSTANTIATE_TEST_SUITE_P(
    Players, ShortSong,
    ::testing::Values(ShortSongCase{"clean", {.timingSpread = 0.02}, {}, 0, 0, 0, false, 3},
                      ShortSongCase{"twoMisses", {}, at({0.3, 0.6}, false), 2, 0, 0, false, 1},
                      ShortSongCase{
                          "threeInversions", {}, at({0.2, 0.4, 0.6}, true), 0, 1, 2, false, 2},
                      ShortSongCase{"late", {.timingBias = 0.1}, {}, 0, 0, 0, true, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Autoplay, TakesTheContinuesItIsAllowedAndReachesTheResults) {
  for (const int allowed : {0, 1}) {
    auto autoplay = session({.continues = allowed});
    const SongReport report = autoplay->play(LONG_SONG, threeMissesHalfWay);
    ASSERT_TRUE(report.faults.empty()) << report.faults.front();
    EXPECT_EQ(report.continues, allowed);
    EXPECT_EQ(report.hearts > 0, allowed > 0) << allowed;
  }
}

TEST(Autoplay, PlaysSongAfterSongInOneSession) {
  auto autoplay = session();
  for (const std::string& song : shortSongIds()) {
    const SongReport report = autoplay->play(song);
    EXPECT_TRUE(report.faults.empty()) << song;
    EXPECT_EQ(report.hearts, 3) << song;
    EXPECT_GT(report.judgements.perfect, 0) << song;
  }
}

TEST(Autoplay, ASongTheCatalogueDoesNotHaveIsAFault) {
  auto autoplay = session();
  const SongReport report = autoplay->play("NoSuchSong");
  ASSERT_EQ(report.faults.size(), 1u);
  EXPECT_NE(report.faults.front().find("NoSuchSong"), std::string::npos);
  EXPECT_EQ(report.frames.frames, 0);
}

}  // namespace
}  // namespace game::autoplay
