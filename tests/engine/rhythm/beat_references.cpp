/*
 * Builds lists of pieces with known beat times, either computed from a song file's start, tempo
 * and count or copied from a dataset file, and gets another program's beats for a WAV file by
 * running aubiotrack. Both loaders read through readJson, which turns an unreadable or malformed
 * file into nothing, and take the fields inside a try block, so a bad entry is reported on stderr
 * and costs only itself.
 */
#include "tests/engine/rhythm/beat_references.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine::beatscore {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::optional<json> readJson(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad text gives a discarded value. Valid JSON that is not an object
  // is refused too, because value() would throw on it.
  json j = json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object())
    return std::nullopt;
  return j;
}

}  // namespace

std::vector<ReferencePiece> songReferences(const fs::path& assetRoot) {
  std::vector<ReferencePiece> pieces;
  std::error_code error;
  // Given an error code, a missing folder yields an empty range instead of an exception, and the
  // message after the loop reports it.
  for (const auto& entry : fs::directory_iterator(assetRoot / "Songs", error)) {
    if (entry.path().extension() != ".json")
      continue;
    const auto j = readJson(entry.path());
    if (!j || !j->contains("customBeatTrackBPM"))
      continue;
    try {
      std::string genre = j->value("genre", "");
      std::replace(genre.begin(), genre.end(), ' ', '-');
      ReferencePiece p{j->value("id", "?"),
                       genre,
                       assetRoot / "Songs" / (j->value("fileName", "") + ".ogg"),
                       {}};
      const double start = j->value("customBeatTrackStartTime", 0.0);
      // 120 BPM gives 0.5 s, so a start of 1 puts beats at 1, 1.5, 2. Multiplying by i keeps
      // rounding errors from adding up.
      const double period = 60 / j->value("customBeatTrackBPM", 120.0);
      for (int i = 0; i < j->value("customBeatTrackNumberOfBeats", 0); ++i)
        p.beats.push_back(start + i * period);
      pieces.push_back(std::move(p));
    } catch (const json::exception& e) {
      std::fprintf(stderr, "%s: %s -> song left out\n", entry.path().string().c_str(), e.what());
    }
  }
  if (error)
    std::fprintf(stderr, "no Songs folder in %s\n", assetRoot.string().c_str());
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(pieces.begin(), pieces.end(), [](auto& a, auto& b) { return a.id < b.id; });
  return pieces;
}

std::vector<ReferencePiece> datasetReferences(const fs::path& datasetFile) {
  std::vector<ReferencePiece> pieces;
  const auto j = readJson(datasetFile);
  if (!j || !j->contains("pieces") || !(*j)["pieces"].is_array()) {
    std::fprintf(stderr, "%s is not a dataset (run scripts/beat-dataset)\n",
                 datasetFile.string().c_str());
    return pieces;
  }
  for (const json& p : (*j)["pieces"]) {
    try {
      pieces.push_back({p.value("id", "?"), p.value("kind", ""),
                        datasetFile.parent_path() / p.value("audio", ""),
                        p.value("beats", std::vector<double>{})});
    } catch (const json::exception& e) {
      std::fprintf(stderr, "%s: %s -> piece left out\n", datasetFile.string().c_str(), e.what());
    }
  }
  return pieces;
}

std::optional<std::vector<double>> aubioBeats(const std::string& wavPath) {
  const std::string command = "aubiotrack -i '" + wavPath + "' 2>/dev/null";
  // The deleter runs pclose on every return path.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe)
    return std::nullopt;
  std::vector<double> beats;
  double t = 0;
  while (std::fscanf(pipe.get(), "%lf", &t) == 1)
    beats.push_back(t);
  // popen starts a shell, so it succeeds even without aubiotrack installed; that case shows up
  // here as no output.
  if (beats.empty())
    return std::nullopt;
  return beats;
}

}  // namespace engine::beatscore
