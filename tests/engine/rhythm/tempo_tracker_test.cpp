// The tempo level held through a piece, on onset curves made by hand and fed to the beat tracker
// a second at a time, as the analysis does: sections whose pulse is a multiple or fraction of
// the beat (a half-time breakdown, bars of even eighths, an intro) leave the level alone; a real
// change of tempo is followed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/rhythm/beat_tracker.h"

namespace engine::rhythm {
namespace {

constexpr double FRAME_RATE = 44100.0 / 512;
// Seconds of curve the analysis has computed beyond each commit (its look-ahead).
constexpr double COMPUTED_AHEAD = 6.5;

struct Section {
  double seconds;
  double bpm;
  /// Onsets on the eighth notes of one bar of four beats, from its downbeat.
  std::vector<float> eighths;
};

const std::vector<float> GROOVE = {1.6f, 0, 1.6f, 0, 1.6f, 0, 1.6f, 0};
const std::vector<float> HALF_TIME = {1.6f, 0, 0, 0, 1.6f, 0, 0, 0};
const std::vector<float> EVEN_EIGHTHS = {1, 1, 1, 1, 1, 1, 1, 1};

// Onsets three frames wide, as a spectral flux draws a hit.
std::vector<float> curve(const std::vector<Section>& sections) {
  double seconds = 0;
  for (const Section& s : sections)
    seconds += s.seconds;
  std::vector<float> o(static_cast<std::size_t>(seconds * FRAME_RATE) + 2, 0.0f);
  double start = 0;
  for (const Section& s : sections) {
    const double eighth = 30 / s.bpm;
    for (int k = 0; k * eighth < s.seconds - 1e-9; ++k) {
      const float peak = s.eighths[k % s.eighths.size()];
      const auto at = static_cast<std::size_t>(std::lround((start + k * eighth) * FRAME_RATE)) + 1;
      o[at - 1] += 0.5f * peak;
      o[at] += peak;
      o[at + 1] += 0.5f * peak;
    }
    start += s.seconds;
  }
  return o;
}

// The beats the tracker commits on `o`, one block of a second at a time.
std::vector<TrackedBeat> track(const std::vector<float>& o) {
  BeatTracker tracker(FRAME_RATE);
  std::vector<TrackedBeat> beats;
  const auto n = static_cast<std::int64_t>(o.size());
  for (int block = 1;; ++block) {
    const bool final = block >= n / FRAME_RATE;
    const double ahead = std::max(block + COMPUTED_AHEAD, TempoTracker::FIRST_WINDOW_SECONDS);
    const std::int64_t computed =
        final ? n : std::min(n, static_cast<std::int64_t>(ahead * FRAME_RATE));
    const OnsetCurves curves{std::span<const float>(o.data(), computed),
                             std::span<const float>(o.data(), computed)};
    tracker.commit(curves, static_cast<std::int64_t>(block * FRAME_RATE), final, beats);
    if (final)
      return beats;
  }
}

struct Stretch {
  double from, to;  ///< seconds
  double bpm;       ///< every beat committed in it
};

struct LevelCase {
  const char* name;
  std::vector<Section> sections;
  std::vector<Stretch> expected;
};

class TempoTrackerTest : public testing::TestWithParam<LevelCase> {};

TEST_P(TempoTrackerTest, HoldsTheLevelUnlessTheTempoTrulyChanges) {
  const LevelCase& c = GetParam();
  const std::vector<TrackedBeat> beats = track(curve(c.sections));
  ASSERT_FALSE(beats.empty());
  for (const Stretch& s : c.expected) {
    int inside = 0, wrong = 0;
    for (const TrackedBeat& b : beats) {
      const double at = b.frame / FRAME_RATE;
      if (at < s.from || at >= s.to)
        continue;
      ++inside;
      wrong += std::abs(std::log(b.bpm / s.bpm)) > 0.03;
    }
    EXPECT_GT(inside, 0) << s.from << "-" << s.to << " s";
    EXPECT_EQ(wrong, 0) << "of " << inside << " beats at " << s.from << "-" << s.to << " s not at "
                        << s.bpm << " BPM";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Curves, TempoTrackerTest,
    testing::Values(
        // Sixteen seconds with a hit every other beat: still the song's beat, not half of it.
        LevelCase{"HalfTimeBreakdown",
                  {{40, 128, GROOVE}, {16, 128, HALF_TIME}, {30, 128, GROOVE}},
                  {{0, 86, 128}}},
        // Bars of even eighths after bars of beats alone: twice the tempo fits them as well.
        LevelCase{"EvenEighths",
                  {{40, 70, GROOVE}, {10, 70, EVEN_EIGHTHS}, {30, 70, GROOVE}},
                  {{0, 80, 70}}},
        // Six seconds of even eighths open the song: the level is chosen on what follows too.
        LevelCase{"EighthsIntro", {{6, 75, EVEN_EIGHTHS}, {50, 75, GROOVE}}, {{0, 56, 75}}},
        // A step to an unrelated tempo is followed at once …
        LevelCase{
            "StepTo140", {{30, 120, GROOVE}, {30, 140, GROOVE}}, {{0, 28, 120}, {33, 60, 140}}},
        // … and one to a tempo whose beats meet the old ones' (4:3) after some bars.
        LevelCase{"StepTo120From90",
                  {{30, 90, GROOVE}, {40, 120, GROOVE}},
                  {{0, 28, 90}, {48, 70, 120}}}),
    [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::rhythm
