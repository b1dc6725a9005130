// Limits on JSON text from files a player or a server could have changed, checked before any
// parser sees it: one pass over the bytes, so a hostile file costs linear time at most.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Deepest nesting of arrays and objects accepted in one data file (a real song file needs 4).
inline constexpr int JSON_MAX_DEPTH = 64;
/// Largest data file accepted, in bytes.
inline constexpr std::size_t JSON_MAX_BYTES = 8 * 1024 * 1024;

/// Empty when `text` is at most `maxBytes` long and nests arrays and objects at most `maxDepth`
/// deep (brackets inside strings do not count); else the reason, for a log line.
std::string checkJsonLimits(std::string_view text, std::size_t maxBytes = JSON_MAX_BYTES,
                            int maxDepth = JSON_MAX_DEPTH);

}  // namespace engine
