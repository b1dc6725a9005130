// The writer of song files and catalogues in the form songs_json.h reads, so
// tools (tools/compose) and the game cannot drift apart. Every field is written under its
// field name, in the order of the records; `MotionControl::timestamp` is never written.
// Floats are written with the fewest digits that read back to the same float (0.1f -> 0.1).
// Mapping the written text gives back an equal record.
#pragma once

#include <filesystem>
#include <string>

#include "game/songs/song_data.h"
#include "game/songs/songs_config.h"

namespace game {

/// The JSON text of one song file ("Songs/<id>.json"). `indent` < 0 writes one line; >= 0
/// pretty-prints with that many spaces. Ends with a newline.
std::string writeSongData(const SongData& song, int indent = 2);
/// The JSON text of the catalogue ("Songs/SongsConfig.json"), as writeSongData.
std::string writeSongsConfig(const SongsConfig& config, int indent = 2);

/// Writes the text to `path` (parent folders are created). Answers false and sets `error`
/// (when given) to the reason when the file cannot be written. Never throws.
bool writeSongDataFile(const std::filesystem::path& path, const SongData& song,
                       std::string* error = nullptr);
bool writeSongsConfigFile(const std::filesystem::path& path, const SongsConfig& config,
                          std::string* error = nullptr);

}  // namespace game
