// Beat-tracking accuracy and analysis speed on generated drum tracks with known beats, ours
// side by side with aubio's (aubiotrack, a separate program). Counters: F (±70 ms), offset_ms,
// x_realtime. BM_SpeedAgainstAubio weighs the two on CPU time, best of several interleaved
// rounds, so that a busy machine does not decide the ratio. Run:
// bench_engine_rhythm --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>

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

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// CPU seconds used so far by the children waited for (aubiotrack, once pclose() has reaped it).
double childCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Both trackers on every drum track, alternately, for a few rounds; each one's cost of a track
// is its least CPU time over the rounds. Wall time on a shared machine swings by 2× from one
// second to the next, and the two were once measured seconds apart.
void BM_SpeedAgainstAubio(benchmark::State& state) {
  constexpr int ROUNDS = 9;
  const std::size_t n = cases().size();
  std::vector<testsignals::DrumTrack> tracks;
  std::vector<std::filesystem::path> wavs;
  for (const NamedDrumTrack& c : cases()) {
    tracks.push_back(testsignals::makeDrumTrack(c.def));
    wavs.push_back(std::filesystem::temp_directory_path() /
                   ("flickbeat_speed_" + std::string(c.name) + ".wav"));
    std::ofstream(wavs.back(), std::ios::binary) << testsignals::wavBytes(
        tracks.back().clip->samples(), tracks.back().clip->sampleRate(), 1);
  }
  constexpr double NONE = std::numeric_limits<double>::infinity();
  std::vector<double> ours(n, NONE), theirs(n, NONE);
  bool aubioRan = true;
  for (auto _ : state) {
    for (int round = 0; round < ROUNDS && aubioRan; ++round) {
      for (std::size_t i = 0; i < n && aubioRan; ++i) {
        const double start = threadCpuSeconds();
        benchmark::DoNotOptimize(ourBeats(tracks[i].clip));
        ours[i] = std::min(ours[i], threadCpuSeconds() - start);
        const double before = childCpuSeconds();
        aubioRan = aubioBeats(wavs[i].string()).has_value();
        theirs[i] = std::min(theirs[i], childCpuSeconds() - before);
      }
    }
  }
  for (const auto& wav : wavs)
    std::filesystem::remove(wav);
  if (!aubioRan) {
    state.SkipWithError("aubiotrack not installed (apt-get install aubio-tools)");
    return;
  }
  double audio = 0, oursTotal = 0, theirsTotal = 0;
  for (std::size_t i = 0; i < n; ++i) {
    audio += tracks[i].clip->length();
    oursTotal += ours[i];
    theirsTotal += theirs[i];
  }
  state.counters["x_realtime"] = audio / oursTotal;
  state.counters["aubio_x_realtime"] = audio / theirsTotal;
  state.counters["x_aubio"] = theirsTotal / oursTotal;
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
BENCHMARK(BM_SpeedAgainstAubio)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_MusicStart3Minutes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DecodeWav3Minutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace engine::bench
