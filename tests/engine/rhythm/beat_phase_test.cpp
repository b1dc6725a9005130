// The beat's phase on onset curves made by hand: PhaseCheck answers with the part of a beat at
// which the drums' mid-band accents hold, only once they have held for several commits and
// never for a mid-band hit that the other bands do not carry; the tracker moves its grid onto
// the drums' beats and stays there (a half-beat move too when the accents there only lean above
// the grid between loud bars), does not follow loud melody onto the off-beats, and keeps
// its phase when its chain jumps onto syncopations unless the hi-hats move with it (even a
// crash's washed-out hits), going on from the hats' own hits under a tempo slightly off. Off the
// half-beat a move needs the hi-hats to ride the new beat too, a half-beat move needs the kick
// not to keep to the grid (bass notes that merely lean on it do not hold it), and a shuffle
// locked onto its swung upbeat moves a third of a beat on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/rhythm/beat_tracker.h"
#include "engine/rhythm/phase_check.h"
#include "engine/rhythm/phase_hold.h"
#include "tests/engine/rhythm/hand_tracking.h"
#include "tests/engine/rhythm/phase_curves.h"

namespace engine::rhythm {
namespace {

using namespace phasecurves;

constexpr double PILE_PART = 0.78;  // where the hold tests' syncopations pile up

struct ShiftCase {
  const char* name;
  double part;  ///< where the drums' accents sit, in parts of a beat after the placed ones
};

class PhaseCheckShiftTest : public testing::TestWithParam<ShiftCase> {};

TEST_P(PhaseCheckShiftTest, AnswersThePartOfABeatWhereTheMidAccentsHoldAfterSeveralCommits) {
  const double part = GetParam().part;
  const std::vector<float> mid = curve({{0, 0.3f}, {part, 1.0f}});
  const std::vector<float> all = curve({{0, 1.0f}, {part, 1.0f}});
  PhaseCheck check;
  for (int commit = 1; commit < PhaseCheck::COMMITS; ++commit)
    EXPECT_EQ(check.shiftFor(mid, all, 0, grid(6)), 0) << "commit " << commit;
  EXPECT_NEAR(check.shiftFor(mid, all, 0, grid(6)), part, 1.0 / 24);
  EXPECT_EQ(check.shiftFor(mid, all, 0, grid(6)), 0) << "counts again after answering";
}

INSTANTIATE_TEST_SUITE_P(Parts, PhaseCheckShiftTest,
                         testing::Values(ShiftCase{"Quarter", 0.25}, ShiftCase{"Third", 1.0 / 3},
                                         ShiftCase{"Half", 0.5}, ShiftCase{"TwoThirds", 2.0 / 3}),
                         [](const testing::TestParamInfo<ShiftCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PhaseCheckTest, KeepsTheGridWhenOnlyTheMidBandCarriesTheOtherHits) {
  // A clap on the second sixteenth: loud between 160 and 660 Hz, far below the beat elsewhere.
  const std::vector<float> mid = curve({{0, 0.5f}, {0.25, 1.0f}});
  const std::vector<float> all = curve({{0, 1.0f}, {0.25, 0.5f}});
  PhaseCheck check;
  for (int commit = 0; commit < 3 * PhaseCheck::COMMITS; ++commit)
    ASSERT_EQ(check.shiftFor(mid, all, 0, grid(6)), 0) << "commit " << commit;
}

struct HatsCase {
  const char* name;
  double part;       ///< where the mid-band hits stand out, in parts of a beat
  float hatsAtPart;  ///< the hi-hats' accents there (1 on the beats)
  double expected;   ///< the shift PhaseCheck answers
};

class PhaseCheckHatsTest : public testing::TestWithParam<HatsCase> {};

TEST_P(PhaseCheckHatsTest, MovesOffTheHalfBeatOnlyWhereTheHiHatsRideToo) {
  const HatsCase& c = GetParam();
  const std::vector<float> mid = curve({{0, 0.3f}, {c.part, 1.0f}});
  const std::vector<float> all = curve({{0, 1.0f}, {c.part, 1.0f}});
  const std::vector<float> high = curve({{0, 1.0f}, {c.part, c.hatsAtPart}});
  PhaseCheck check;
  double shift = 0;
  for (int commit = 0; commit < PhaseCheck::COMMITS && shift == 0; ++commit)
    shift = check.shiftFor(mid, all, 0, grid(6), high);
  EXPECT_NEAR(shift, c.expected, 1.0 / 24);
}

INSTANTIATE_TEST_SUITE_P(
    Hats, PhaseCheckHatsTest,
    testing::Values(HatsCase{"SwungClapTheHatsDoNotFollow", 0.79, 0.3f, 0},
                    HatsCase{"SwungClapTheHatsFollow", 0.79, 1.0f, 0.79},
                    // Hats on the beats and half-beats cannot tell those apart.
                    HatsCase{"HalfBeatWhateverTheHats", 0.5, 0.3f, 0.5}),
    [](const testing::TestParamInfo<HatsCase>& info) { return std::string(info.param.name); });

struct ShuffleCase {
  const char* name;
  float atTwoThirds;  ///< every-band accents two thirds after the grid (1 on it)
  double expected;
};

class PhaseCheckShuffleTest : public testing::TestWithParam<ShuffleCase> {};

TEST_P(PhaseCheckShuffleTest, MovesAThirdOnWhenTheGridSitsOnTheSwungUpbeat) {
  // Hits on the grid and a third of a beat later, as loud in the mid band as everywhere, so
  // only the shape of the beat says which of them starts it.
  const ShuffleCase& c = GetParam();
  const std::vector<float> all = curve({{0, 1.0f}, {1.0 / 3, 0.9f}, {2.0 / 3, c.atTwoThirds}});
  PhaseCheck check;
  double shift = 0;
  int commits = 0;
  while (commits < 2 * PhaseCheck::COMMITS && shift == 0) {
    shift = check.shiftFor(all, all, 0, grid(6));
    ++commits;
  }
  EXPECT_NEAR(shift, c.expected, 1.0 / 24);
  if (c.expected > 0) {
    EXPECT_EQ(commits, PhaseCheck::SHUFFLE_COMMITS) << "answers as soon as the shape has held";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PhaseCheckShuffleTest,
    testing::Values(ShuffleCase{"LongGapAfterTheThird", 0, 1.0 / 3},
                    // Three even hits a beat are triplets, not a shuffle turned around.
                    ShuffleCase{"EvenTriplets", 0.9f, 0}),
    [](const testing::TestParamInfo<ShuffleCase>& info) { return std::string(info.param.name); });

TEST(PhaseCheckTest, KeepsAGridAtTwiceAShufflesTempo) {
  // On the shuffle's beats and halfway between them, the beat and its swung upbeat fall on
  // alternate beats of the grid: on one, and a third after the next.
  const std::vector<float> all = curve({{0, 1.0f}, {2.0 / 3, 0.9f}});
  std::vector<std::int64_t> doubled;
  for (int k = 0; k < 12; ++k)
    doubled.push_back(std::lround(FIRST_BEAT + k * PERIOD / 2));
  PhaseCheck check;
  for (int commit = 0; commit < 3 * PhaseCheck::COMMITS; ++commit)
    ASSERT_EQ(check.shiftFor(all, all, 0, doubled), 0) << "commit " << commit;
}

TEST(PhaseCheckTest, ShiftedBeatsKeepTheirSpacingAndStayHalfABeatFromTheLastCommitted) {
  const std::vector<std::int64_t> placed = {100, 160, 220, 280};
  EXPECT_EQ(PhaseCheck::shifted(placed, 0.5, 40, 60), (std::vector<std::int64_t>{130, 190, 250}));
  // Two thirds later: the beat before the first placed one lands 40 frames after the last.
  EXPECT_EQ(PhaseCheck::shifted(placed, 2.0 / 3, 40, 60),
            (std::vector<std::int64_t>{80, 140, 200, 260}));
  // A last committed beat close behind leaves out what would crowd it.
  EXPECT_EQ(PhaseCheck::shifted(placed, 0.75, 90, 60), (std::vector<std::int64_t>{145, 205, 265}));
}

// The tracker committed second by second over the curves, as the analysis runs it.
std::vector<TrackedBeat> track(const std::vector<float>& flux, const std::vector<float>& accent,
                               const std::vector<float>& mid, const std::vector<float>& high = {},
                               const std::vector<float>& low = {}) {
  return trackByTheSecond(FRAME_RATE, static_cast<int>(SECONDS), flux, accent, mid, high, low);
}

// How far a beat is from the drums' grid moved `part` of a beat later, in parts of a beat.
double offGrid(const TrackedBeat& b, double part = 0) {
  const double phase =
      std::fmod(std::fmod(b.frame - FIRST_BEAT - part * PERIOD, PERIOD) + PERIOD, PERIOD) / PERIOD;
  return std::min(phase, 1 - phase);
}

// Beats in the second half of the curve that sit on the drums' grid (moved `part` of a beat
// later), and all of them there.
std::pair<int, int> lateBeatsOnGrid(const std::vector<TrackedBeat>& beats, double part = 0) {
  int on = 0, late = 0;
  for (const TrackedBeat& b : beats) {
    if (b.frame < FRAME_RATE * SECONDS / 2)
      continue;
    ++late;
    on += offGrid(b, part) < 0.05;
  }
  return {on, late};
}

class BeatTrackerPhaseTest : public testing::TestWithParam<ShiftCase> {};

TEST_P(BeatTrackerPhaseTest, MovesOntoTheDrumsBeatsAndStaysThere) {
  // Busier onsets at `part` of each beat (a syncopated or swung line) than on the beat; every
  // band equally loud at both; the drums' mid band on the beats.
  const double part = GetParam().part;
  const std::vector<float> flux = curve({{0, 0.8f}, {part, 1.0f}});
  const std::vector<float> accent = curve({{0, 1.0f}, {part, 1.0f}});
  const std::vector<float> mid = curve({{0, 1.0f}, {part, 0.2f}});
  const std::vector<TrackedBeat> beats = track(flux, accent, mid);
  ASSERT_FALSE(beats.empty());
  EXPECT_GT(offGrid(beats.front()), 0.2) << "starts on the busier onsets";
  const auto [on, late] = lateBeatsOnGrid(beats);
  EXPECT_GT(late, 20);
  EXPECT_EQ(on, late);
}

INSTANTIATE_TEST_SUITE_P(Parts, BeatTrackerPhaseTest,
                         testing::Values(ShiftCase{"Half", 0.5}, ShiftCase{"TwoThirds", 2.0 / 3},
                                         ShiftCase{"ThreeQuarters", 0.75}),
                         [](const testing::TestParamInfo<ShiftCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(BeatTrackerPhaseTest, DoesNotFollowLoudMelodyOntoTheOffBeats) {
  // The melody's off-beats are the loudest in every band, the drums' mid band is on the beats.
  const std::vector<float> flux = curve({{0, 1.0f}, {0.5, 0.6f}});
  const std::vector<float> accent = curve({{0, 0.5f}, {0.5, 1.0f}});
  const std::vector<float> mid = curve({{0, 1.0f}, {0.5, 0.3f}});
  const std::vector<TrackedBeat> beats = track(flux, accent, mid);
  const auto [on, late] = lateBeatsOnGrid(beats);
  EXPECT_GT(late, 20);
  EXPECT_EQ(on, late);
}

TEST(BeatTrackerPhaseTest, FindsTheBeatOfAShuffleLockedOntoItsUpbeat) {
  // A triplet shuffle whose swung upbeat is busier than the beat and as loud in every band.
  const std::vector<float> flux = curve({{0, 0.8f}, {2.0 / 3, 1.0f}});
  const std::vector<float> accent = curve({{0, 1.0f}, {2.0 / 3, 1.0f}});
  const std::vector<TrackedBeat> beats = track(flux, accent, accent);
  ASSERT_FALSE(beats.empty());
  EXPECT_GT(offGrid(beats.front()), 0.2) << "starts on the upbeat";
  const auto [on, late] = lateBeatsOnGrid(beats);
  EXPECT_GT(late, 20);
  EXPECT_EQ(on, late);
}

TEST(BeatTrackerPhaseTest, MovesHalfABeatWhereTheAccentsThereOnlyLeanBetweenLoudBars) {
  // The chain starts on the busier off-beats. The accents on the beats stand well above them for
  // a few seconds, then only lean above them for a few more, and so on: the leaning bars still
  // favour the beats, so they must not start the count again.
  constexpr double BLOCK_A = 3, BLOCK_B = 4;  // seconds well above, seconds leaning
  const std::vector<float> flux = curve({{0, 0.6f}, {0.5, 1.0f}});
  std::vector<float> accent = curve({{0.5, 1.0f}});
  for (double from = 0; from < SECONDS; from += BLOCK_A + BLOCK_B) {
    const std::vector<float> strong = curve({{0, 1.6f, from, from + BLOCK_A}});
    const std::vector<float> weak = curve({{0, 1.1f, from + BLOCK_A, from + BLOCK_A + BLOCK_B}});
    for (std::size_t t = 0; t < accent.size(); ++t)
      accent[t] += strong[t] + weak[t];
  }
  const std::vector<float> mid = curve({{0, 1.1f}, {0.5, 1.0f}});
  const std::vector<TrackedBeat> beats = track(flux, accent, mid);
  ASSERT_FALSE(beats.empty());
  EXPECT_GT(offGrid(beats.front()), 0.2) << "starts on the off-beats";
  const auto [on, late] = lateBeatsOnGrid(beats);
  EXPECT_GT(late, 20);
  EXPECT_EQ(on, late);
}

struct KickCase {
  const char* name;
  float lowOnBeats;    ///< the low band's accents on the beats …
  float lowOnAnds;     ///< … and on the "and"s
  float accentOnAnds;  ///< every band's accents on the "and"s (1 on the beats)
  double expectedPart;
};

class BeatTrackerKickTest : public testing::TestWithParam<KickCase> {};

TEST_P(BeatTrackerKickTest, MovesHalfABeatOntoTheMidBandOnlyWhereTheKickIsToo) {
  // A snare on every "and", as loud as the beat in every band or louder, with the hi-hats on
  // the beats and half-beats: only the low band says whether the grid is on the beats or half
  // a beat off them.
  const KickCase& c = GetParam();
  const std::vector<float> flux = curve({{0, 1.0f}, {0.5, 0.8f}});
  const std::vector<float> accent = curve({{0, 1.0f}, {0.5, c.accentOnAnds}});
  const std::vector<float> mid = curve({{0, 0.3f}, {0.5, 1.0f}});
  const std::vector<float> high = curve({{0, 1.0f}, {0.5, 1.0f}});
  const std::vector<float> low = curve({{0, c.lowOnBeats}, {0.5, c.lowOnAnds}});
  const std::vector<TrackedBeat> beats = track(flux, accent, mid, high, low);
  const auto [on, late] = lateBeatsOnGrid(beats, c.expectedPart);
  EXPECT_GT(late, 20);
  EXPECT_EQ(on, late);
}

INSTANTIATE_TEST_SUITE_P(
    Kick, BeatTrackerKickTest,
    testing::Values(KickCase{"OnTheBeatsKeepsTheGrid", 1.0f, 0, 1.0f, 0},
                    KickCase{"OnTheAndsMovesIt", 0, 1.0f, 1.0f, 0.5},
                    // The "and"s outweigh the beats in every band: the kick still holds.
                    KickCase{"OnTheBeatsUnderLouderAndsKeepsTheGrid", 1.0f, 0, 1.6f, 0},
                    // Bass notes leaning on the beats are no kick to hold the grid by.
                    KickCase{"BassLeaningOnTheBeatsUnderLouderAndsMovesIt", 1.0f, 0.5f, 1.6f, 0.5}),
    [](const testing::TestParamInfo<KickCase>& info) { return std::string(info.param.name); });

struct HoldCase {
  const char* name;
  float hatsOnBeats;  ///< the hi-hats' accents on the beats once the syncopations pile up …
  float hatsOnPile;   ///< … and on the pile
  double expectedPart;
};

class BeatTrackerHoldTest : public testing::TestWithParam<HoldCase> {};

TEST_P(BeatTrackerHoldTest, KeepsThePhaseUnlessTheHiHatsMoveWithTheJump) {
  // From 10 s, syncopations pile onto the sixteenth before each beat, far above the beat on
  // the onset curve and as loud as it in every other band.
  const HoldCase& c = GetParam();
  constexpr double PILE = PILE_PART, FROM = 10;
  const std::vector<float> flux = curve({{0, 0.5f}, {PILE, 3.0f, FROM}});
  const std::vector<float> accent = curve({{0, 1.0f}, {PILE, 1.0f, FROM}});
  const std::vector<float> mid = accent;
  const std::vector<float> high = curve(
      {{0, 1.0f, 0, FROM}, {0.5, 0.7f}, {0, c.hatsOnBeats, FROM}, {PILE, c.hatsOnPile, FROM}});
  const std::vector<TrackedBeat> beats = track(flux, accent, mid, high);
  const auto [on, late] = lateBeatsOnGrid(beats, c.expectedPart);
  EXPECT_GT(late, 20);
  EXPECT_EQ(on, late);
}

INSTANTIATE_TEST_SUITE_P(Hats, BeatTrackerHoldTest,
                         testing::Values(HoldCase{"StayOnTheBeat", 1.0f, 0.2f, 0},
                                         // A crash's wash: the beats stand little above the pile.
                                         HoldCase{"StayOnWashedOutCymbals", 1.0f, 0.9f, 0},
                                         HoldCase{"MoveWithTheJump", 0.2f, 1.0f, PILE_PART}),
                         [](const testing::TestParamInfo<HoldCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PhaseHoldTest, TheHeldGridGoesOnFromTheHiHatsWhenTheTempoIsSlightlyOff) {
  // The chain sits on syncopations piled before each beat, the hi-hats keep to the beats, and
  // the tempo the hold is given is 1 % slow: a grid extrapolated from where the hold began
  // would leave the hats within a few bars.
  const std::vector<float> flux = curve({{0, 0.5f}, {PILE_PART, 3.0f}});
  const std::vector<float> hats = curve({{0, 1.0f}});
  const double period = 1.01 * PERIOD;
  const auto lookahead = std::lround(BeatTracker::LOOKAHEAD_SECONDS * FRAME_RATE);
  PhaseHold hold;
  std::int64_t lastBeat = std::lround(FIRST_BEAT);
  int commits = 0;
  while (lastBeat + lookahead < static_cast<std::int64_t>(flux.size())) {
    const std::int64_t from = lastBeat, end = from + lookahead;
    std::vector<std::int64_t> placed;
    for (double t = FIRST_BEAT + PILE_PART * PERIOD; t < static_cast<double>(end); t += PERIOD) {
      if (t > static_cast<double>(from) + PERIOD / 2)
        placed.push_back(std::lround(t));
    }
    const std::vector<float> o(flux.begin() + from, flux.begin() + end);
    const std::vector<float> high(hats.begin() + from, hats.begin() + end);
    const std::vector<std::int64_t> held = hold.heldGrid(o, from, end, lastBeat, period, placed);
    ASSERT_FALSE(held.empty()) << "commit " << commits;
    ASSERT_TRUE(hold.keep(high, from, placed, held)) << "commit " << commits;
    for (std::int64_t b : held) {
      if (b >= from + std::lround(FRAME_RATE))
        break;
      EXPECT_LT(offGrid(TrackedBeat{static_cast<double>(b)}) * PERIOD, 1.5) << "frame " << b;
      lastBeat = b;
    }
    ++commits;
  }
  EXPECT_GT(commits, 20);
}

}  // namespace
}  // namespace engine::rhythm
