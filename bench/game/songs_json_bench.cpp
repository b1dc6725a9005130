// Loading a large song file: 130,000 motion controls in about 4 MB of JSON, mapped into its
// record as the catalogue does at start-up (goal: well under 0.5 s natively).
#include <benchmark/benchmark.h>

#include <string>

#include "game/songs/songs_json.h"

namespace {

std::string largeSongFile(int entries) {
  std::string text = R"({"id": "Large", "fileName": "Large", "sections": [{"type": "play", )"
                     R"("motionControls": [)";
  for (int i = 0; i < entries; ++i) {
    text += i ? "," : "";
    text += R"({"beat":)" + std::to_string(100000 + i) + R"(,"type":"Front"})";
  }
  return text + "]}]}";
}

void BM_MapLargeSongFile(benchmark::State& state) {
  const std::string text = largeSongFile(130000);
  for (auto _ : state) {
    game::JsonMapping<game::SongData> mapped = game::mapSongData(text);
    if (!mapped.ok() || mapped.value->sections[0].motionControls.size() != 130000)
      state.SkipWithError("the file did not map");
    benchmark::DoNotOptimize(mapped);
  }
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_MapLargeSongFile)->Unit(benchmark::kMillisecond);

}  // namespace
