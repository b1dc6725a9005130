// The half of the grid the tracker keeps when the tempo falls an octave, on onset curves made by
// hand: eighths as loud as one another for the first half, then a snare on every "and" louder than
// the kick on the beats, with toms on the "and"s nearly as loud in the low band. The beats go on
// from the kick's half and stay there, though the snare's accents between them outweigh it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/rhythm/beat_tracker.h"
#include "tests/engine/rhythm/hand_tracking.h"

namespace engine::rhythm {
namespace {

constexpr double FRAME_RATE = 44100.0 / 512;
constexpr int SECONDS = 60;
constexpr double CHANGE_SECONDS = 30;
const double BEAT = 60 * FRAME_RATE / 90;  // the slower tempo's beat
constexpr double FIRST_BEAT = 20;

// Pulses three frames wide on the beats (`onBeat`) and on the "and"s (`onAnd`), before and after
// the change of tempo.
std::vector<float> curve(float onBeat, float onAnd, float onBeatAfter, float onAndAfter) {
  std::vector<float> o(static_cast<std::size_t>(SECONDS * FRAME_RATE), 0.0f);
  for (int k = 0; FIRST_BEAT + k * BEAT / 2 + 2 < o.size(); ++k) {
    const double t = FIRST_BEAT + k * BEAT / 2;
    const bool after = t >= CHANGE_SECONDS * FRAME_RATE;
    const float peak = k % 2 == 0 ? (after ? onBeatAfter : onBeat) : (after ? onAndAfter : onAnd);
    const auto at = static_cast<std::size_t>(std::lround(t));
    o[at - 1] += 0.5f * peak;
    o[at] += peak;
    o[at + 1] += 0.5f * peak;
  }
  return o;
}

struct OctaveCase {
  const char* name;
  double kickPart;  ///< where the kick falls in the slower beat: 0 on it, 0.5 on its "and"
};

class BeatTrackerOctaveTest : public testing::TestWithParam<OctaveCase> {};

TEST_P(BeatTrackerOctaveTest, GoesOnFromTheKicksHalfWhenTheTempoFallsAnOctave) {
  const bool kickOnBeat = GetParam().kickPart == 0;
  // Eighths as loud as one another, then the snare's twice as loud as the kick's.
  auto kickAndSnare = [&](float kick, float snare, float kickAfter, float snareAfter) {
    return kickOnBeat ? curve(kick, snare, kickAfter, snareAfter)
                      : curve(snare, kick, snareAfter, kickAfter);
  };
  const std::vector<float> all = kickAndSnare(1.0f, 1.0f, 0.5f, 1.0f);
  const std::vector<float> mid = kickAndSnare(0.2f, 1.0f, 0.2f, 1.0f);
  const std::vector<float> low = kickAndSnare(1.0f, 0.8f, 1.0f, 0.8f);
  const std::vector<TrackedBeat> beats =
      trackByTheSecond(FRAME_RATE, SECONDS, all, all, mid, {}, low);
  int after = 0;
  for (const TrackedBeat& b : beats) {
    if (b.frame < (CHANGE_SECONDS + BeatTracker::LOOKAHEAD_SECONDS) * FRAME_RATE)
      continue;
    ++after;
    const double part = (b.frame - FIRST_BEAT) / BEAT - GetParam().kickPart;
    EXPECT_NEAR(part, std::round(part), 0.1) << "beat at " << b.frame / FRAME_RATE << " s";
    EXPECT_NEAR(b.bpm, 90, 2);
  }
  EXPECT_GT(after, 30);
}

INSTANTIATE_TEST_SUITE_P(Kicks, BeatTrackerOctaveTest,
                         testing::Values(OctaveCase{"OnTheBeat", 0}, OctaveCase{"OnTheAnd", 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::rhythm
