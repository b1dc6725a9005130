// The beat's phase from the drums rather than the melody: the percussive onset curve (the
// median band's rise) rises for a hit across the spectrum and hardly for a loud pitched note;
// PhaseCheck moves the grid where that curve and the hi-hats together, or the cymbals far above
// the grid with some hit under them, hold the beat; and the tracker leaves a melody's swung
// eighths for a ride on the beats, whatever the bass under the melody says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/rhythm/beat_tracker.h"
#include "engine/rhythm/feature_extractor.h"
#include "engine/rhythm/phase_check.h"
#include "tests/engine/rhythm/hand_tracking.h"
#include "tests/engine/rhythm/phase_curves.h"
#include "tests/engine/rhythm/test_signals.h"

namespace engine::rhythm {
namespace {

using testsignals::makeClip;
using testsignals::noise;
using testsignals::sine;

using namespace phasecurves;

constexpr int SAMPLE_RATE = 44100;
constexpr double SWUNG = 0.56;  // where the melody's swung eighth falls, in parts of a beat

// The highest value of `curve` within three frames of second `at`.
float peakNear(const std::vector<float>& curve, double at) {
  const auto t = static_cast<std::int64_t>(std::lround(at * FRAME_RATE));
  float v = 0;
  for (std::int64_t f = std::max<std::int64_t>(0, t - 3);
       f <= t + 3 && f < static_cast<std::int64_t>(curve.size()); ++f)
    v = std::max(v, curve[f]);
  return v;
}

TEST(PercussiveFluxTest, RisesForAHitAcrossTheSpectrumNotForALoudNote) {
  // A soft hit at 1 s, as loud in every octave (tones a quarter-octave apart, 50 ms), and a
  // loud chord of three tones from 2 s, faded in over 30 ms as an instrument's note is.
  std::vector<float> samples(3 * SAMPLE_RATE, 0.0f);
  for (double hz = 50; hz < 12000; hz *= std::exp2(0.25)) {
    const std::vector<float> partial = sine(hz, 0.01, 0.05, SAMPLE_RATE);
    for (std::size_t i = 0; i < partial.size(); ++i)
      samples[SAMPLE_RATE + i] += partial[i];
  }
  const double attack = 0.03 * SAMPLE_RATE;
  for (double hz : {220.0, 330.0, 440.0}) {
    const std::vector<float> tone = sine(hz, 0.3, 1.0, SAMPLE_RATE);
    for (std::size_t i = 0; i < tone.size(); ++i)
      samples[2 * SAMPLE_RATE + i] += tone[i] * static_cast<float>(std::min(1.0, i / attack));
  }
  const ClipPtr clip = makeClip(std::move(samples), SAMPLE_RATE);
  FeatureExtractor features(*clip);
  features.computeUntil(features.frameCount());
  ASSERT_EQ(features.percussiveFlux().size(), features.flux().size());
  const std::int64_t length = SAMPLE_RATE / 20;
  ASSERT_GT(features.volume(2 * SAMPLE_RATE, 2 * SAMPLE_RATE + length),
            4 * features.volume(SAMPLE_RATE, SAMPLE_RATE + length))
      << "the chord is far louder";
  EXPECT_GT(peakNear(features.percussiveFlux(), 1), 4 * peakNear(features.percussiveFlux(), 2));
}

struct DrumsCase {
  const char* name;
  float drumsThere;  ///< the percussive accents at the candidate part (1 on the grid) …
  float hatsThere;   ///< … and the hi-hats' there (1 on the grid)
  double expected;   ///< the shift PhaseCheck answers
};

class PhaseCheckDrumsTest : public testing::TestWithParam<DrumsCase> {};

TEST_P(PhaseCheckDrumsTest, MovesWhereTheDrumsAndTheHiHatsTogetherHoldTheBeat) {
  // The melody is on the grid in the mid band and in every band, so only the drums can say
  // the beat is elsewhere.
  const DrumsCase& c = GetParam();
  const std::vector<float> melody = curve({{0, 1.0f}, {1 - SWUNG, 0.3f}});
  const std::vector<float> high = curve({{0, 1.0f}, {1 - SWUNG, c.hatsThere}});
  const std::vector<float> percussive = curve({{0, 1.0f}, {1 - SWUNG, c.drumsThere}});
  PhaseCheck check;
  double shift = 0;
  for (int commit = 0; commit < 2 * PhaseCheck::COMMITS && shift == 0; ++commit)
    shift = check.shiftFor(melody, melody, 0, grid(6), high, percussive);
  EXPECT_NEAR(shift, c.expected, 1.0 / 24);
  EXPECT_EQ(check.drumsLed(), c.expected > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Drums, PhaseCheckDrumsTest,
    testing::Values(DrumsCase{"RideOnTheBeatDrumsAsStrong", 1.1f, 2.5f, 1 - SWUNG},
                    DrumsCase{"DrumsFarStrongerHatsAsStrong", 3.0f, 1.0f, 1 - SWUNG},
                    // A crash on every beat over a riff as broadband as the drums.
                    DrumsCase{"CymbalsAloneFarStronger", 0.2f, 3.5f, 1 - SWUNG},
                    DrumsCase{"BothOnlyALittleStronger", 1.2f, 1.2f, 0},
                    DrumsCase{"CymbalsAloneALittleStronger", 0.8f, 2.5f, 0},
                    // Cymbals with no hit under them are a ride pattern, not the beat.
                    DrumsCase{"CymbalsWithoutDrums", 0.05f, 10.0f, 0},
                    // Drums that the hats do not ride are a fill or a pickup.
                    DrumsCase{"DrumsThereHatsNot", 3.0f, 0.5f, 0}),
    [](const testing::TestParamInfo<DrumsCase>& info) { return std::string(info.param.name); });

TEST(PhaseCheckDrumsTest, NeedsAPercussiveCurve) {
  const std::vector<float> melody = curve({{0, 1.0f}, {1 - SWUNG, 0.3f}});
  const std::vector<float> high = curve({{0, 1.0f}, {1 - SWUNG, 4.0f}});
  PhaseCheck check;
  for (int commit = 0; commit < 3 * PhaseCheck::COMMITS; ++commit)
    ASSERT_EQ(check.shiftFor(melody, melody, 0, grid(6), high), 0) << "commit " << commit;
}

// How far a beat is from the drums' grid, in parts of a beat.
double offGrid(const TrackedBeat& b) {
  const double phase = std::fmod(std::fmod(b.frame - FIRST_BEAT, PERIOD) + PERIOD, PERIOD) / PERIOD;
  return std::min(phase, 1 - phase);
}

TEST(BeatTrackerDrumsTest, LeavesAMelodysSwungEighthsForARideOnTheBeats) {
  // The melody, with its bass, is loudest on the swung eighth in every band but the hi-hats';
  // the ride and the drums' hits are on the beats.
  const std::vector<float> melody = curve({{0, 0.5f}, {SWUNG, 1.0f}});
  const std::vector<float> high = curve({{0, 1.0f}, {SWUNG, 0.1f}});
  const std::vector<float> percussive = curve({{0, 1.0f}, {SWUNG, 0.5f}});
  const std::vector<float> low = curve({{0, 0.2f}, {SWUNG, 1.0f}});
  const std::vector<TrackedBeat> beats = trackByTheSecond(
      FRAME_RATE, static_cast<int>(SECONDS), melody, melody, melody, high, low, percussive);
  ASSERT_FALSE(beats.empty());
  EXPECT_GT(offGrid(beats.front()), 0.2) << "starts on the melody";
  int on = 0, late = 0;
  for (const TrackedBeat& b : beats) {
    if (b.frame < FRAME_RATE * SECONDS / 2)
      continue;
    ++late;
    on += offGrid(b) < 0.05;
  }
  EXPECT_GT(late, 20);
  EXPECT_EQ(on, late);
}

}  // namespace
}  // namespace engine::rhythm
