// Beat-tracking accuracy and analysis speed on generated drum tracks with known beats, ours
// side by side with aubio's (aubiotrack, a separate program). Counters: F (±70 ms), offset_ms,
// x_realtime. Run: bench_engine_rhythm --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/rhythm/analysis.h"
#include "tests/engine/rhythm/beat_references.h"
#include "tests/engine/rhythm/beat_scoring.h"
#include "tests/engine/rhythm/test_signals.h"

namespace engine::bench {
namespace {

using namespace beatscore;

using testsignals::NamedDrumTrack;

const std::vector<NamedDrumTrack>& cases() {
  return testsignals::benchmarkDrumTracks();
}

std::vector<double> ourBeats(ClipPtr clip) {
  std::vector<double> beats;
  for (const rhythm::Beat& b : rhythm::analyzeClip(std::move(clip)).beats)
    beats.push_back(b.timestamp);
  return beats;
}

void BM_OurTracker(benchmark::State& state) {
  const NamedDrumTrack& c = cases()[state.range(0)];
  const auto track = testsignals::makeDrumTrack(c.def);
  std::vector<double> beats;
  for (auto _ : state)
    beats = ourBeats(track.clip);
  state.SetLabel(c.name);
  state.counters["F"] = fMeasure(track.beats, beats);
  state.counters["offset_ms"] = 1000 * meanOffset(track.beats, beats);
  state.counters["x_realtime"] =
      benchmark::Counter(track.clip->length() * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Aubio(benchmark::State& state) {
  const NamedDrumTrack& c = cases()[state.range(0)];
  const auto track = testsignals::makeDrumTrack(c.def);
  const auto path =
      std::filesystem::temp_directory_path() / ("flickbeat_bench_" + std::string(c.name) + ".wav");
  std::ofstream(path, std::ios::binary)
      << testsignals::wavBytes(track.clip->samples(), track.clip->sampleRate(), 1);
  std::optional<std::vector<double>> beats;
  for (auto _ : state)
    beats = aubioBeats(path.string());
  std::filesystem::remove(path);
  state.SetLabel(c.name);
  if (!beats) {
    state.SkipWithError("aubiotrack not installed (apt-get install aubio-tools)");
    return;
  }
  state.counters["F"] = fMeasure(track.beats, *beats);
  state.counters["offset_ms"] = 1000 * meanOffset(track.beats, *beats);
  state.counters["x_realtime"] =
      benchmark::Counter(track.clip->length() * state.iterations(), benchmark::Counter::kIsRate);
}

// Time until the game may start the music (progress 0.2) on a 3-minute song, analysed on one
// thread in the game's slices.
void BM_MusicStart3Minutes(benchmark::State& state) {
  const auto track = testsignals::makeDrumTrack({.bpm = 124, .seconds = 180});
  for (auto _ : state) {
    rhythm::Analysis analysis(track.clip, {});
    analysis.step(5);
    while (analysis.progress() < 0.2)
      analysis.step(3);
    benchmark::DoNotOptimize(analysis.progress());
  }
}

void BM_DecodeWav3Minutes(benchmark::State& state) {
  const auto track = testsignals::makeDrumTrack({.bpm = 124, .seconds = 180});
  const std::string bytes = testsignals::wavBytes(track.clip->samples(), 44100, 1);
  for (auto _ : state)
    benchmark::DoNotOptimize(AudioClip::decode(bytes, "bench.wav"));
  state.counters["x_realtime"] =
      benchmark::Counter(180.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void caseArgs(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(cases().size()); ++i)
    b->Arg(i);
}

BENCHMARK(BM_OurTracker)
    ->Apply(caseArgs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_Aubio)->Apply(caseArgs)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_MusicStart3Minutes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DecodeWav3Minutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace engine::bench
