// The cost of the five motion detectors per sample (a handful of comparisons,
// no allocation). Reports ns per sample for one detector and for five fed at once, and the
// heap allocations counted over 1,000,000 samples (must be 0; the run fails otherwise).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/math.h"
#include "game/gameplay/back_motion_detector.h"
#include "game/gameplay/front_motion_detector.h"
#include "game/gameplay/left_motion_detector.h"
#include "game/gameplay/right_motion_detector.h"
#include "game/gameplay/up_motion_detector.h"
#include "tests/support/allocation_counter.h"

namespace {

using namespace game;

// Counts callbacks so the compiler cannot drop the work.
struct Sink : FrontMotionDelegate,
              BackMotionDelegate,
              LeftMotionDelegate,
              RightMotionDelegate,
              UpMotionDelegate {
  long calls = 0;
  void frontMotionTriggered(MotionDetector&, float) override { ++calls; }
  void frontMotionInverted(MotionDetector&, float) override { ++calls; }
  void frontMotionPeakDetected(MotionDetector&, float) override { ++calls; }
  void backMotionTriggered(MotionDetector&, float) override { ++calls; }
  void backMotionInverted(MotionDetector&, float) override { ++calls; }
  void backMotionPeakDetected(MotionDetector&, float) override { ++calls; }
  void leftMotionTriggered(MotionDetector&, float) override { ++calls; }
  void leftMotionInverted(MotionDetector&, float) override { ++calls; }
  void leftMotionPeakDetected(MotionDetector&, float) override { ++calls; }
  void rightMotionTriggered(MotionDetector&, float) override { ++calls; }
  void rightMotionInverted(MotionDetector&, float) override { ++calls; }
  void rightMotionPeakDetected(MotionDetector&, float) override { ++calls; }
  void upMotionTriggered(MotionDetector&, float) override { ++calls; }
  void upMotionPeakDetected(MotionDetector&, float) override { ++calls; }
};

constexpr int SAMPLES = 1000000;

// A 1 s cycle at 60 Hz of flicks on every axis, with noise-free shapes: a quiet stretch, a
// push past 0.45 g, the stop of the other sign, back to rest.
std::vector<engine::Vec3> makeTrace() {
  std::vector<engine::Vec3> trace(SAMPLES);
  for (int i = 0; i < SAMPLES; ++i) {
    const int phase = i % 60;
    float v = 0.05f;
    if (phase >= 20 && phase < 24)
      v = 0.2f * static_cast<float>(phase - 19);
    if (phase >= 24 && phase < 28)
      v = -0.15f * static_cast<float>(phase - 23);
    const int axis = (i / 60) % 3;
    trace[static_cast<std::size_t>(i)] = {axis == 0 ? v : 0.01f, axis == 1 ? -v : -0.01f,
                                          axis == 2 ? v : 0.02f};
  }
  return trace;
}

void feed(benchmark::State& state, std::vector<MotionDetector*> detectors) {
  const std::vector<engine::Vec3> trace = makeTrace();
  long totalAllocations = 0;
  for (auto _ : state) {
    engine::test::startCountingAllocations();
    for (int i = 0; i < SAMPLES; ++i) {
      if (i % 60 == 0) {
        for (MotionDetector* d : detectors)
          d->resetDetector(0, 1);  // one dot per beat
      }
      const engine::Vec3& s = trace[static_cast<std::size_t>(i)];
      for (MotionDetector* d : detectors)
        d->accelerometerUpdate(s.x, s.y, s.z);
    }
    totalAllocations += engine::test::stopCountingAllocations();
  }
  state.SetItemsProcessed(state.iterations() * SAMPLES);
  state.counters["ns_per_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * SAMPLES,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations_per_1M_samples"] =
      static_cast<double>(totalAllocations) / static_cast<double>(state.iterations());
  if (totalAllocations != 0)
    state.SkipWithError("detectors allocated on the sample path");
}

void BM_FrontDetector(benchmark::State& state) {
  Sink sink;
  FrontMotionDetector front(&sink);
  feed(state, {&front});
  benchmark::DoNotOptimize(sink.calls);
}
BENCHMARK(BM_FrontDetector)->Unit(benchmark::kMillisecond);

void BM_FiveDetectorsAtOnce(benchmark::State& state) {
  Sink sink;
  FrontMotionDetector front(&sink);
  BackMotionDetector back(&sink);
  LeftMotionDetector left(&sink);
  RightMotionDetector right(&sink);
  UpMotionDetector up(&sink);
  feed(state, {&front, &back, &left, &right, &up});
  benchmark::DoNotOptimize(sink.calls);
}
BENCHMARK(BM_FiveDetectorsAtOnce)->Unit(benchmark::kMillisecond);

}  // namespace
