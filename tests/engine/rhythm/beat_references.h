// Pieces whose beats are known, for the rhythm benchmark's scoring tool and the test of our
// songs: our songs with a fixed beat track (their song files give the score's beats), the
// rendered development set (scripts/beat-dataset), and the reference tracker (Debian's
// aubiotrack, run as a separate program on a WAV file; never linked). Native builds only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::beatscore {

struct ReferencePiece {
  std::string id;
  std::string kind;  ///< what makes it hard (dataset) or its genre (songs)
  std::filesystem::path audio;
  std::vector<double> beats;  ///< seconds, ascending
};

/// Every song file in `<assetRoot>/Songs` with a fixed beat track, sorted by id; empty (and a
/// line on stderr) when the folder is missing.
std::vector<ReferencePiece> songReferences(const std::filesystem::path& assetRoot);
/// The pieces listed in a dataset.json written by scripts/beat-dataset; empty (and a line on
/// stderr) when the file is missing or not a dataset.
std::vector<ReferencePiece> datasetReferences(const std::filesystem::path& datasetFile);

/// Beats found by `aubiotrack` on the WAV file, or nothing when it is not installed.
std::optional<std::vector<double>> aubioBeats(const std::string& wavPath);

}  // namespace engine::beatscore
