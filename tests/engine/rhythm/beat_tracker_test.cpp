// The beat tracker fed onset curves made by hand: when the loud accents keep falling halfway
// between the beats its onset curve gives, the grid moves onto the accents and stays there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/rhythm/beat_tracker.h"
#include "tests/engine/rhythm/hand_tracking.h"

namespace engine::rhythm {
namespace {

constexpr double FRAME_RATE = 44100.0 / 512;
constexpr double SECONDS = 40;

// Onsets three frames wide at every `period` frames from `first`.
std::vector<float> pulses(double first, double period, float peak) {
  std::vector<float> o(static_cast<std::size_t>(SECONDS * FRAME_RATE), 0.0f);
  for (double t = first; t + 2 < o.size(); t += period) {
    const auto at = static_cast<std::size_t>(std::lround(t));
    o[at - 1] += 0.5f * peak;
    o[at] += peak;
    o[at + 1] += 0.5f * peak;
  }
  return o;
}

TEST(BeatTrackerTest, MovesHalfABeatOntoAccentsThatHoldBetweenItsBeats) {
  // 100 BPM: busy off-beats a little above the beats on the onset curve, the beats far louder
  // on the accents.
  const double period = 60 * FRAME_RATE / 100;
  const double firstBeat = 20;
  std::vector<float> flux = pulses(firstBeat + period / 2, period, 1.0f);
  const std::vector<float> beatOnsets = pulses(firstBeat, period, 0.8f);
  for (std::size_t t = 0; t < flux.size(); ++t)
    flux[t] += beatOnsets[t];
  std::vector<float> accent = pulses(firstBeat, period, 1.0f);
  const std::vector<float> offBeats = pulses(firstBeat + period / 2, period, 0.2f);
  for (std::size_t t = 0; t < accent.size(); ++t)
    accent[t] += offBeats[t];

  const std::vector<TrackedBeat> beats =
      trackByTheSecond(FRAME_RATE, static_cast<int>(SECONDS), flux, accent);
  auto offGrid = [&](const TrackedBeat& b) {
    const double phase = std::fmod(b.frame - firstBeat, period) / period;
    return std::min(phase, 1 - phase);
  };
  ASSERT_FALSE(beats.empty());
  EXPECT_GT(offGrid(beats.front()), 0.4) << "starts on the onset curve's off-beats";
  int onAccents = 0, late = 0;
  for (const TrackedBeat& b : beats) {
    if (b.frame < FRAME_RATE * SECONDS / 2)
      continue;
    ++late;
    onAccents += offGrid(b) < 0.05;
  }
  EXPECT_EQ(onAccents, late);
}

}  // namespace
}  // namespace engine::rhythm
