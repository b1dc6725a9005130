// Rendering: deterministic bytes, the master's loudness and peaks, exact clip lengths.
#include "tools/compose/mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/compose/ogg_writer.h"

namespace compose {
namespace {

// `clip` is pasted between two raw strings straight into a JSON string value, so it has to be text
// that needs no escaping there. The drum, bass and pad rows are 16 characters long and the lead's
// lengths add up to 4 + 4 + 8 = 16 steps, while the section lasts two bars.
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
  // The score is rendered again rather than the first audio encoded twice, so a difference from
  // either the mixer or the encoder shows.
  const auto second = encodeVorbis(renderScore(score), 0.4f, 7, "Short");
  // Two empty results would compare equal, so the size is checked first.
  ASSERT_GT(first.size(), 1000u);
  EXPECT_EQ(first, second);
}

TEST(tools_compose_render, TheMasterMeetsLoudnessAndPeakTargets) {
  MixReport report;
  const Stereo audio = renderScore(shortScore("intro"), &report);
  // The returned audio is measured here on its own, and the report is held to the same target
  // below, so neither can stand in for the other.
  EXPECT_NEAR(integratedLoudness(audio), -14.0, 0.5);
  EXPECT_NEAR(report.loudness, -14.0, 0.5);
  // The estimate is a linear amplitude and the ceiling is in dB, hence the 20 * log10; 0.05 dB is
  // left as slack.
  EXPECT_LE(20.0 * std::log10(truePeakEstimate(audio)), MasterTarget{}.peakCeiling + 0.05);
  EXPECT_LE(samplePeak(audio), 1.0);
}

TEST(tools_compose_render, ClipsLastExactlyTheirBars) {
  // Two bars at 120 beats per minute are four seconds.
  EXPECT_EQ(renderScore(shortScore("intro")).frames(), 4u * SAMPLE_RATE);
  EXPECT_EQ(renderScore(shortScore("loop")).frames(), 4u * SAMPLE_RATE);
}

TEST(tools_compose_render, TheLimiterHoldsTheCeilingAndMeasuresAreSane) {
  // One second of a sine with amplitude 1.8, about 5.1 dB over full scale, so the limiter has real
  // work to do.
  Stereo loud(SAMPLE_RATE);
  for (std::size_t i = 0; i < loud.frames(); ++i) {
    loud.left[i] = loud.right[i] =
        static_cast<float>(1.8 * std::sin(2.0 * PI * 997.0 * i / SAMPLE_RATE));
  }
  // -2 dB as a linear amplitude is about 0.794.
  const double ceiling = std::pow(10.0, -2.0 / 20.0);
  limit(loud, ceiling, 0.05);
  EXPECT_LE(truePeakEstimate(loud), ceiling * 1.001);
  // The lower bound catches a limiter that meets the ceiling by turning everything far down: the
  // peak must stay above about 0.754.
  EXPECT_GT(samplePeak(loud), ceiling * 0.95);
  // A full-scale 997 Hz sine reads -3.01 LUFS on one channel, so 0 LUFS on both.
  Stereo sine(SAMPLE_RATE * 2);
  for (std::size_t i = 0; i < sine.frames(); ++i) {
    sine.left[i] = sine.right[i] = static_cast<float>(std::sin(2.0 * PI * 997.0 * i / SAMPLE_RATE));
  }
  EXPECT_NEAR(integratedLoudness(sine), 0.0, 0.3);
}

// Pink noise (Kellet's filter on seeded white noise), or a sine when `hz` > 0.
Stereo signal(double hz) {
  Stereo out(SAMPLE_RATE * 4);
  // The fixed seed gives the same noise on each call, so the narrow loss range for pink noise can
  // be tested.
  Noise noise(5);
  double b0 = 0, b1 = 0, b2 = 0;
  for (std::size_t i = 0; i < out.frames(); ++i) {
    double x = 0.0;
    if (hz > 0) {
      x = 0.3 * std::sin(2.0 * PI * hz * i / SAMPLE_RATE);
    } else {
      const double white = noise.next();
      // Three one-pole low-passes run side by side on the same white sample. The closer the
      // feedback factor is to 1, the longer the memory and the lower the band it lifts; their sum
      // approximates the pink slope.
      b0 = 0.99765 * b0 + white * 0.0990460;
      b1 = 0.96300 * b1 + white * 0.2965164;
      b2 = 0.57000 * b2 + white * 1.0526913;
      x = 0.1 * (b0 + b1 + b2 + white * 0.1848);
    }
    out.left[i] = out.right[i] = static_cast<float>(x);
  }
  return out;
}

TEST(tools_compose_render, TheSpeakerMeasureLosesWhatASmallSpeakerCannotPlay) {
  const struct {
    double hz;  // 0: pink noise
    double lossMin, lossMax;
  } cases[] = {{0, 0.7, 1.3}, {60, 20.0, 60.0}, {150, 8.0, 16.0}, {3000, -0.1, 0.1}};
  for (const auto& c : cases) {
    const Stereo s = signal(c.hz);
    // Positive when the high-pass takes loudness away, so 60 Hz must lose at least 20 LU while
    // 3000 Hz stays within 0.1 LU.
    const double loss = integratedLoudness(s) - speakerLoudness(s);
    EXPECT_GE(loss, c.lossMin) << c.hz << " Hz";
    EXPECT_LE(loss, c.lossMax) << c.hz << " Hz";
  }
}

}  // namespace
}  // namespace compose
