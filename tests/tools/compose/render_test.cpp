// Rendering: deterministic bytes, the master's loudness and peaks, exact clip lengths.
#include "tools/compose/mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/compose/ogg_writer.h"

namespace compose {
namespace {

Score shortScore(const std::string& clip) {
  return parseScore(R"({"id": "Short", "tempo": 120, "key": "E minor", "clip": ")" + clip + R"(",
    "instruments": {"kick": {"type": "kick"}, "snare": {"type": "snare"}, "hat": {"type": "hat"},
      "bass": {"type": "bass"}, "pad": {"type": "chord"}, "lead": {"type": "melody"}},
    "sections": [{"name": "a", "bars": 2, "chords": "1 6",
      "parts": {"kick": "x...x...x...x...", "snare": "....x.......x...", "hat": "..x...x...x...x.",
                "bass": "x.x.o.x.x.x.5.x.", "pad": "x---------------", "lead": "5:4 3:4 1:8"}}]})",
                    "Short.json");
}

TEST(tools_compose_render, TheSameScoreGivesTheSameBytes) {
  const Score score = shortScore("intro");
  const auto first = encodeVorbis(renderScore(score), 0.4f, 7, "Short");
  const auto second = encodeVorbis(renderScore(score), 0.4f, 7, "Short");
  ASSERT_GT(first.size(), 1000u);
  EXPECT_EQ(first, second);
}

TEST(tools_compose_render, TheMasterMeetsLoudnessAndPeakTargets) {
  MixReport report;
  const Stereo audio = renderScore(shortScore("intro"), &report);
  EXPECT_NEAR(integratedLoudness(audio), -14.0, 0.5);
  EXPECT_NEAR(report.loudness, -14.0, 0.5);
  EXPECT_LE(20.0 * std::log10(truePeakEstimate(audio)), MasterTarget{}.peakCeiling + 0.05);
  EXPECT_LE(samplePeak(audio), 1.0);
}

TEST(tools_compose_render, ClipsLastExactlyTheirBars) {
  // Two bars at 120 beats per minute are four seconds.
  EXPECT_EQ(renderScore(shortScore("intro")).frames(), 4u * SAMPLE_RATE);
  EXPECT_EQ(renderScore(shortScore("loop")).frames(), 4u * SAMPLE_RATE);
}

TEST(tools_compose_render, TheLimiterHoldsTheCeilingAndMeasuresAreSane) {
  Stereo loud(SAMPLE_RATE);
  for (std::size_t i = 0; i < loud.frames(); ++i) {
    loud.left[i] = loud.right[i] =
        static_cast<float>(1.8 * std::sin(2.0 * PI * 997.0 * i / SAMPLE_RATE));
  }
  const double ceiling = std::pow(10.0, -2.0 / 20.0);
  limit(loud, ceiling, 0.05);
  EXPECT_LE(truePeakEstimate(loud), ceiling * 1.001);
  EXPECT_GT(samplePeak(loud), ceiling * 0.95);
  // A full-scale 997 Hz sine reads -3.01 LUFS on one channel, so 0 LUFS on both.
  Stereo sine(SAMPLE_RATE * 2);
  for (std::size_t i = 0; i < sine.frames(); ++i) {
    sine.left[i] = sine.right[i] = static_cast<float>(std::sin(2.0 * PI * 997.0 * i / SAMPLE_RATE));
  }
  EXPECT_NEAR(integratedLoudness(sine), 0.0, 0.3);
}

}  // namespace
}  // namespace compose
