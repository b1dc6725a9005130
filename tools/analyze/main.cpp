// analyze: decodes an audio file, analyses it with the rhythm library and prints the result as
// JSON on stdout. Start at main(); toJson() says what is printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/rhythm/analysis.h"

namespace {

using nlohmann::json;

// Without samples only the count is written, which avoids a division by zero; readers must expect
// `mean` and `max` to be absent then. For the values 0.25 and 0.75 the mean is 0.5 and the maximum
// 0.75.
json volumeSummary(const std::vector<engine::rhythm::Value>& volume) {
  if (volume.empty())
    return {{"count", 0}};
  double sum = 0;
  float peak = 0;
  for (const auto& v : volume) {
    sum += v.value;
    peak = std::max(peak, v.value);
  }
  return {{"count", volume.size()}, {"mean", sum / volume.size()}, {"max", peak}};
}

// `seconds` is the wall time the analysis took and is printed as `analysisSeconds`; the clip's own
// length is `duration`.
json toJson(const std::string& file, const engine::rhythm::AnalysisResult& r, double seconds) {
  json beats = json::array();
  for (const auto& b : r.beats)
    beats.push_back({{"index", b.index}, {"time", b.timestamp}, {"bpm", b.bpm}});
  json changes = json::array();
  for (const auto& c : r.tempoChanges)
    changes.push_back({{"time", c.timestamp}, {"bpm", c.bpm}});
  json segments = json::array();
  for (const auto& s : r.segments)
    segments.push_back({{"time", s.timestamp}, {"value", s.value}});
  // A clip of zero duration reports a rate of 0 instead of dividing by it.
  const double perSecond = r.duration > 0 ? r.frequencies.size() / r.duration : 0;
  return {{"file", file},
          {"duration", r.duration},
          {"tempo", r.tempo()},
          {"confidence", r.confidence},
          {"tempoChanges", changes},
          {"analysisSeconds", seconds},
          {"beats", beats},
          {"segments", segments},
          {"volume", volumeSummary(r.volume)},
          {"frequencies", {{"frames", r.frequencies.size()}, {"perSecond", perSecond}}}};
}

// Exit code 2 marks a wrong command line, while main() returns 1 for a file it cannot read or
// decode.
int usage() {
  std::fprintf(stderr, "usage: analyze <file.ogg|file.wav> [--no-beats]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // argv[2] is looked at only when there are exactly three arguments, since the && stops before it
  // otherwise.
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--no-beats"))
    return usage();
  const std::string file = argv[1];
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "analyze: %s cannot be read\n", file.c_str());
    return 1;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const engine::ClipPtr clip = engine::AudioClip::decode(bytes.str(), file);
  if (!clip) {
    std::fprintf(stderr, "analyze: %s is not an OGG Vorbis or WAV clip\n", file.c_str());
    return 1;
  }
  // The clock starts after reading and decoding, so only the analysis is timed; a steady clock is
  // unaffected by changes to the system time.
  const auto start = std::chrono::steady_clock::now();
  // The check at the top lets a third argument through only if it is "--no-beats", so the count
  // alone decides whether beats are tracked.
  const auto result = engine::rhythm::analyzeClip(clip, {.beatTracking = argc == 2});
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%s\n", toJson(file, result, took.count()).dump(2).c_str());
  return 0;
}
