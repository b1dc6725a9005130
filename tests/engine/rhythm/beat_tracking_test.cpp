// Beat tracking as the game reads it: the rhythm benchmark's generated drum tracks keep their
// score, the tracker says how sure it is (high on drums, low on noise, nothing on silence),
// reports where the tempo changed, and the analyser hands both to the game's RhythmData.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"
#include "engine/rhythm/rhythm.h"
#include "tests/engine/rhythm/beat_scoring.h"
#include "tests/engine/rhythm/test_signals.h"

namespace engine::rhythm {
namespace {

using namespace engine::testsignals;
constexpr int RATE = 44100;

// Keeps only the timestamps, because the score compares plain lists of times.
std::vector<double> times(const AnalysisResult& r) {
  std::vector<double> out;
  for (const Beat& b : r.beats)
    out.push_back(b.timestamp);
  return out;
}

TEST(BeatTrackingTest, TheBenchmarkDrumTracksScoreAtLeast099OnAverage) {
  double sum = 0;
  for (const NamedDrumTrack& c : benchmarkDrumTracks()) {
    const auto track = makeDrumTrack(c.def);
    const double f = beatscore::fMeasure(track.beats, times(analyzeClip(track.clip)));
    // Each track must also pass on its own, so one badly tracked rhythm cannot hide behind an
    // average that the others keep high.
    EXPECT_GE(f, 0.95) << c.name;
    sum += f;
  }
  EXPECT_GE(sum / benchmarkDrumTracks().size(), 0.99);
}

// Both bounds are inclusive, so a case with lo and hi both 0, as for silence, asks for exactly
// zero.
struct ConfidenceCase {
  const char* name;
  ClipPtr clip;
  float lo, hi;
};

class ConfidenceTest : public testing::TestWithParam<ConfidenceCase> {};

TEST_P(ConfidenceTest, SaysHowSureItIsOfTheBeats) {
  const ConfidenceCase& c = GetParam();
  const float confidence = analyzeClip(c.clip).confidence;
  EXPECT_GE(confidence, c.lo);
  EXPECT_LE(confidence, c.hi);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ConfidenceTest,
    testing::Values(
        ConfidenceCase{"SteadyDrums", makeDrumTrack({.bpm = 118, .seconds = 30}).clip, 0.6f, 1},
        ConfidenceCase{"SwungDrums", makeDrumTrack({.bpm = 97, .seconds = 30, .swing = 0.33}).clip,
                       0.6f, 1},
        ConfidenceCase{"WhiteNoise", makeClip(noise(0.3, 30, RATE, 3), RATE), 0, 0.3f},
        ConfidenceCase{"Silence", makeClip(std::vector<float>(RATE * 10, 0.0f), RATE), 0, 0}),
    [](const testing::TestParamInfo<ConfidenceCase>& info) {
      // The name becomes part of the test's name, so it must be unique in the suite and hold only
      // letters, digits or underscores.
      return std::string(info.param.name);
    });

TEST(BeatTrackingTest, ReportsTheTempoAtTheStartAndWhereItChanges) {
  const auto track = makeDrumTrack({.bpm = 120, .seconds = 40, .changeAt = 20, .changeBpm = 140});
  const AnalysisResult r = analyzeClip(track.clip);
  // Stops the test here on a wrong count, since the lines below index both entries.
  ASSERT_EQ(r.tempoChanges.size(), 2u);
  // The first entry stands on the first beat found, not at time zero: a clip whose first beat
  // comes late has its opening tempo reported from that beat.
  EXPECT_NEAR(r.tempoChanges[0].timestamp, r.beats.front().timestamp, 1e-9);
  EXPECT_NEAR(r.tempoChanges[0].bpm, 120, 1.5);
  // Where the change falls is judged loosely, anywhere from 16 to 24 s, while the tempo on either
  // side must be within 1.5 BPM.
  EXPECT_NEAR(r.tempoChanges[1].timestamp, 20, 4);
  EXPECT_NEAR(r.tempoChanges[1].bpm, 140, 1.5);
}

TEST(BeatTrackingTest, TheAnalyserHandsTheConfidenceAndTempoChangesToTheData) {
  const auto track = makeDrumTrack({.bpm = 120, .seconds = 40, .changeAt = 20, .changeBpm = 140});
  // A direct analysis of the same clip is the reference, so this test checks only that the results
  // are handed over, not how accurate they are.
  const AnalysisResult expected = analyzeClip(track.clip);
  HeadlessApp h = makeHeadlessApp();
  auto& analyzer = SceneObject::create("Analyzer").addComponent<RhythmAnalyzer>();
  // With no worker thread, the analysis advances as the app's frames are run below.
  analyzer.setUseWorkerThread(false);
  const RhythmDataPtr data = analyzer.analyze(track.clip, 5);
  // The data is returned before the analysis has finished, so its confidence still reads zero; the
  // same object is read again once the analyser is done.
  EXPECT_EQ(data->beatConfidence(), 0);
  ASSERT_TRUE(h.app->runUntil([&] { return analyzer.isDone(); }, 1000));
  EXPECT_FLOAT_EQ(data->beatConfidence(), expected.confidence);
  // Equal sizes are required first, because the loop indexes both lists by the same counter.
  ASSERT_EQ(data->tempoChanges().size(), expected.tempoChanges.size());
  for (std::size_t i = 0; i < expected.tempoChanges.size(); ++i) {
    // Exact equality is meant: both runs read the same clip, so the values should arrive
    // unchanged.
    EXPECT_EQ(data->tempoChanges()[i].timestamp, expected.tempoChanges[i].timestamp);
    EXPECT_EQ(data->tempoChanges()[i].bpm, expected.tempoChanges[i].bpm);
  }
}

}  // namespace
}  // namespace engine::rhythm
