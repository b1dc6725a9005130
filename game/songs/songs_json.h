// The field-name JSON mapping of the catalogue and song files, through
// Debian's nlohmann-json3. The writer of the same form is songs_writer.h.
//
// Rules: each key is a field name; an absent key (or a null value) keeps the field's default;
// unknown keys are ignored. A present key of the wrong JSON type, an integer outside the
// 32-bit range, a float outside float's range, text that is not JSON, a root that is not an
// object, nesting deeper than MAX_JSON_DEPTH or text longer than MAX_JSON_BYTES make the whole
// file fail to map; the result then names the reason (with the field's path). A fractional
// number in an integer field is truncated towards zero (3.7 -> 3), as nlohmann does.
// Never throws.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/json_limits.h"
#include "game/songs/song_data.h"
#include "game/songs/songs_config.h"

namespace game {

/// Deepest nesting of arrays and objects accepted in one file (a real song file needs 4).
inline constexpr int MAX_JSON_DEPTH = engine::JSON_MAX_DEPTH;
/// Largest file accepted, in bytes.
inline constexpr std::size_t MAX_JSON_BYTES = engine::JSON_MAX_BYTES;

/// The outcome of mapping one file: the record, or none and the reason.
template <class T>
struct JsonMapping {
  std::optional<T> value;
  std::string error;  ///< empty on success
  bool ok() const { return value.has_value(); }
};

JsonMapping<SongsConfig> mapSongsConfig(std::string_view text);
JsonMapping<SongData> mapSongData(std::string_view text);

}  // namespace game
