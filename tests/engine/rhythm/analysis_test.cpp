// The analysis: progress in slices, beats on a drum track, "Volume" and "Segments" on
// synthetic signals, 64 bands on a sweep, and sliced and threaded runs giving the same data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"
#include "engine/rhythm/rhythm.h"
#include "tests/engine/rhythm/test_signals.h"

namespace engine::rhythm {
namespace {

using namespace engine::testsignals;
constexpr int RATE = 44100;

std::vector<float> concat(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(AnalysisTest, ProgressRisesMonotonicallyInSlicesAndReachesOne) {
  HeadlessApp h = makeHeadlessApp();
  auto& analyzer = SceneObject::create("Analyzer").addComponent<RhythmAnalyzer>();
  analyzer.setUseWorkerThread(false);
  const auto track = makeDrumTrack({.bpm = 124, .seconds = 180});
  const RhythmDataPtr data = analyzer.analyze(track.clip, 5);
  ASSERT_NE(data->beatTrack(), nullptr);
  EXPECT_EQ(analyzer.progress(), 0);
  h.app->runFrames(1);
  EXPECT_GT(analyzer.progress(), 0);
  EXPECT_LT(analyzer.progress(), 0.3);
  EXPECT_FALSE(data->beatTrack()->empty());
  EXPECT_LE(data->beatTrack()->all().back().timestamp, 5.0);
  double last = analyzer.progress();
  int frames = 1;
  while (analyzer.progress() < 1 && frames < 200) {
    h.app->runFrames(1);
    ++frames;
    EXPECT_GE(analyzer.progress(), last);
    last = analyzer.progress();
  }
  EXPECT_EQ(analyzer.progress(), 1);
  EXPECT_GT(data->beatTrack()->all().back().timestamp, 175);
}

TEST(AnalysisTest, FindsTheBeatsOfADrumTrackWithinThirtyMilliseconds) {
  const auto track = makeDrumTrack({.bpm = 120, .seconds = 20});
  const AnalysisResult result = analyzeClip(track.clip);
  EXPECT_NEAR(result.tempo(), 120, 2);
  int matched = 0;
  for (double expected : track.beats) {
    for (const Beat& b : result.beats) {
      if (std::abs(b.timestamp - expected) <= 0.03) {
        ++matched;
        break;
      }
    }
  }
  EXPECT_GE(matched, static_cast<int>(track.beats.size()) - 2);
  EXPECT_LE(result.beats.size(), track.beats.size() + 2);
  for (std::size_t i = 0; i < result.beats.size(); ++i)
    EXPECT_EQ(result.beats[i].index, static_cast<int>(i));
}

// Tracks where the tempo level or a quiet passage once went wrong: the tracker must report the
// track's own tempo and find nearly every beat, without extra ones.
struct TrackCase {
  const char* name;
  DrumTrackDef def;
  double minShareFound;  // of the track's beats, found within 30 ms
};

class AnalysisTrackTest : public testing::TestWithParam<TrackCase> {};

TEST_P(AnalysisTrackTest, ReportsTheTempoAndFindsTheBeats) {
  const TrackCase& c = GetParam();
  const auto track = makeDrumTrack(c.def);
  const AnalysisResult result = analyzeClip(track.clip);
  EXPECT_NEAR(result.tempo(), c.def.changeBpm > 0 ? c.def.changeBpm : c.def.bpm, 1.5);
  int found = 0;
  for (double expected : track.beats) {
    found += std::any_of(result.beats.begin(), result.beats.end(),
                         [&](const Beat& b) { return std::abs(b.timestamp - expected) <= 0.03; });
  }
  EXPECT_GE(found, c.minShareFound * track.beats.size()) << found << " of " << track.beats.size();
  EXPECT_LE(result.beats.size(), track.beats.size() + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, AnalysisTrackTest,
    testing::Values(
        // Kick and snare alternate on every beat: not the half tempo, nor a third of it.
        TrackCase{"Fast180", {.bpm = 180, .seconds = 20}, 0.95},
        // Off-beat hi-hats at twice the tempo are not beats.
        TrackCase{"Slow60", {.bpm = 60, .seconds = 30}, 0.95},
        // 8 s at -20 dB with the kick on every other beat: the intro's kicks are found and the
        // full tempo takes over as the kit comes in.
        TrackCase{"QuietIntro110", {.bpm = 110, .seconds = 30, .quietIntro = 8}, 0.9},
        TrackCase{
            "Change120To140", {.bpm = 120, .seconds = 30, .changeAt = 12, .changeBpm = 140}, 0.95}),
    [](const testing::TestParamInfo<TrackCase>& info) { return std::string(info.param.name); });

TEST(AnalysisTest, BeatTrackingSwitchedOffLeavesNoBeatTrack) {
  HeadlessApp h = makeHeadlessApp();
  auto& analyzer = SceneObject::create("Analyzer").addComponent<RhythmAnalyzer>();
  analyzer.setBeatTracking(false);
  analyzer.setUseWorkerThread(false);
  const RhythmDataPtr data = analyzer.analyze(makeDrumTrack({.seconds = 10}).clip, 5);
  EXPECT_EQ(data->beatTrack(), nullptr);
  ASSERT_TRUE(h.app->runUntil([&] { return analyzer.isDone(); }, 1000));
  EXPECT_EQ(data->beatTrack(), nullptr);
  EXPECT_FALSE(data->valueTrack("Volume")->empty());
}

TEST(AnalysisTest, VolumeAndSegmentsOnSilenceAndOnALoudnessStep) {
  const AnalysisResult silent = analyzeClip(makeClip(std::vector<float>(RATE * 12, 0.0f), RATE));
  ASSERT_FALSE(silent.volume.empty());
  for (const Value& v : silent.volume)
    EXPECT_EQ(v.value, 0);
  EXPECT_TRUE(silent.segments.empty());
  EXPECT_TRUE(silent.beats.empty());

  // A sine of amplitude 0.05 for 10 s, then 0.4: RMS × 10 = 0.35, then 2.83.
  const AnalysisResult step =
      analyzeClip(makeClip(concat(sine(440, 0.05, 10, RATE), sine(440, 0.4, 10, RATE)), RATE));
  for (const Value& v : step.volume) {
    if (v.timestamp > 0.1 && v.timestamp < 9.9) {
      EXPECT_NEAR(v.value, 0.354, 0.01) << v.timestamp;
    }
    if (v.timestamp > 10.1 && v.timestamp < 19.9) {
      EXPECT_NEAR(v.value, 2.83, 0.05) << v.timestamp;
    }
  }
  ASSERT_EQ(step.segments.size(), 1u);
  EXPECT_NEAR(step.segments[0].timestamp, 10, 0.6);
}

TEST(AnalysisTest, AChangeOfTextureAtEqualLoudnessIsASegment) {
  // Noise and a low tone of the same RMS (0.2): the volume stays, the spectrum changes.
  const auto samples =
      concat(noise(0.2 * std::sqrt(3.0), 12, RATE, 7), sine(110, 0.2 * std::sqrt(2.0), 12, RATE));
  const AnalysisResult result = analyzeClip(makeClip(samples, RATE));
  ASSERT_EQ(result.segments.size(), 1u);
  EXPECT_NEAR(result.segments[0].timestamp, 12, 0.6);
  for (const Value& v : result.volume) {
    if (std::abs(v.timestamp - 12) > 0.1 && v.timestamp < 23.9) {
      EXPECT_NEAR(v.value, 2.0, 0.15) << v.timestamp;
    }
  }
}

TEST(AnalysisTest, SixtyFourBandsFollowASineSweepAtThirtyFramesASecondOrMore) {
  const AnalysisResult result = analyzeClip(makeClip(sweep(60, 12000, 0.5, 10, RATE), RATE));
  ASSERT_GE(result.frequencies.size(), 300u);
  int previousPeak = 0;
  int lowest = FREQUENCY_BANDS, highest = 0;
  for (const FrequencyFrame& f : result.frequencies) {
    ASSERT_EQ(f.values.size(), static_cast<std::size_t>(FREQUENCY_BANDS));
    if (f.timestamp < 0.1 || f.timestamp > 9.9)
      continue;
    const int peak =
        static_cast<int>(std::max_element(f.values.begin(), f.values.end()) - f.values.begin());
    EXPECT_GE(peak, previousPeak - 1) << f.timestamp;  // rises (one band of jitter allowed)
    previousPeak = std::max(previousPeak, peak);
    lowest = std::min(lowest, peak);
    highest = std::max(highest, peak);
  }
  EXPECT_LE(lowest, 6);
  EXPECT_GE(highest, 56);
}

TEST(AnalysisTest, TheWorkerThreadGivesTheSameDataAsTheSlices) {
  const auto track = makeDrumTrack({.bpm = 97, .seconds = 30, .swing = 0.33});
  HeadlessApp h = makeHeadlessApp();
  auto& sliced = SceneObject::create("A").addComponent<RhythmAnalyzer>();
  auto& threaded = SceneObject::create("B").addComponent<RhythmAnalyzer>();
  sliced.setUseWorkerThread(false);
  const RhythmDataPtr a = sliced.analyze(track.clip, 5);
  const RhythmDataPtr b = threaded.analyze(track.clip, 5);
  // The worker finishes on its own time: frames are counted, not waited for.
  ASSERT_TRUE(h.app->runUntil([&] { return sliced.isDone() && threaded.isDone(); }, 10000000));
  ASSERT_EQ(a->beatTrack()->count(), b->beatTrack()->count());
  for (int i = 0; i < a->beatTrack()->count(); ++i)
    EXPECT_EQ(a->beatTrack()->all()[i].timestamp, b->beatTrack()->all()[i].timestamp);
  EXPECT_EQ(a->valueTrack("Volume")->count(), b->valueTrack("Volume")->count());
  EXPECT_EQ(a->frequencies().count(), b->frequencies().count());
}

TEST(AnalysisTest, NoClipGivesEmptyDataAndALoggedLine) {
  HeadlessApp h = makeHeadlessApp();
  auto& analyzer = SceneObject::create("A").addComponent<RhythmAnalyzer>();
  LogCapture log;
  const RhythmDataPtr data = analyzer.analyze(nullptr);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(log.contains("no clip"));
  EXPECT_EQ(analyzer.progress(), 1);
}

}  // namespace
}  // namespace engine::rhythm
