// The beat's phase on onset curves made by hand: PhaseCheck answers with the part of a beat at
// which the drums' mid-band accents hold, only once they have held for several commits and
// never for a mid-band hit that the other bands do not carry; the tracker moves its grid onto
// the drums' beats and stays there, does not follow loud melody onto the off-beats, and keeps
// its phase when its chain jumps onto syncopations unless the hi-hats move with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/rhythm/beat_tracker.h"
#include "engine/rhythm/phase_check.h"

namespace engine::rhythm {
namespace {

constexpr double FRAME_RATE = 44100.0 / 512;
constexpr double SECONDS = 40;
const double PERIOD = 60 * FRAME_RATE / 100;  // 100 BPM
constexpr double FIRST_BEAT = 20;
constexpr double PILE_PART = 0.78;  // where the hold tests' syncopations pile up

struct Pulses {
  double part;  ///< after each beat, in parts of a beat
  float peak;
  double fromSeconds = 0;
  double untilSeconds = SECONDS;
};

// Onsets three frames wide every PERIOD frames, one curve's worth.
std::vector<float> curve(std::initializer_list<Pulses> pulses) {
  std::vector<float> o(static_cast<std::size_t>(SECONDS * FRAME_RATE), 0.0f);
  for (const Pulses& p : pulses) {
    for (double t = FIRST_BEAT + p.part * PERIOD; t + 2 < o.size(); t += PERIOD) {
      if (t < p.fromSeconds * FRAME_RATE || t >= p.untilSeconds * FRAME_RATE)
        continue;
      const auto at = static_cast<std::size_t>(std::lround(t));
      o[at - 1] += 0.5f * p.peak;
      o[at] += p.peak;
      o[at + 1] += 0.5f * p.peak;
    }
  }
  return o;
}

std::vector<std::int64_t> grid(int beats) {
  std::vector<std::int64_t> placed;
  for (int k = 0; k < beats; ++k)
    placed.push_back(std::lround(FIRST_BEAT + k * PERIOD));
  return placed;
}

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
                               const std::vector<float>& mid, const std::vector<float>& high = {}) {
  BeatTracker tracker(FRAME_RATE);
  std::vector<TrackedBeat> beats;
  const auto lookahead = static_cast<std::int64_t>(BeatTracker::LOOKAHEAD_SECONDS * FRAME_RATE);
  for (int second = 1; second <= SECONDS; ++second) {
    const auto commitFrame = static_cast<std::int64_t>(second * FRAME_RATE);
    const bool final = second == SECONDS;
    const auto available =
        final ? flux.size() : std::min<std::size_t>(flux.size(), commitFrame + lookahead);
    tracker.commit({std::span(flux).first(available), std::span(accent).first(available),
                    std::span(mid).first(available),
                    high.empty() ? std::span<const float>() : std::span(high).first(available)},
                   commitFrame, final, beats);
  }
  return beats;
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
                                         HoldCase{"MoveWithTheJump", 0.2f, 1.0f, PILE_PART}),
                         [](const testing::TestParamInfo<HoldCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace engine::rhythm
