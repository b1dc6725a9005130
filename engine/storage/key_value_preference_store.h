// A preference store on a plain text key-value backend (the browser's localStorage). Entries
// live in memory and are written through as "i:42", "f:0.5" or "s:text" under a key prefix. A
// backend that is full or disabled is logged once; the game goes on with the entries in memory.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/preference_store.h"

namespace engine {

class KeyValueBackend {
 public:
  virtual ~KeyValueBackend() = default;
  /// Every entry whose key starts with `prefix`, keys given whole; nothing when unavailable.
  virtual std::optional<std::map<std::string, std::string>> loadAll(std::string_view prefix) = 0;
  /// False when the value could not be stored (full, disabled).
  virtual bool set(std::string_view key, std::string_view value) = 0;
  virtual bool remove(std::string_view key) = 0;
};

/// The prefix of the game's keys in the backend.
inline constexpr std::string_view PREFERENCE_KEY_PREFIX = "flickbeat.";

std::unique_ptr<PreferenceStore> makeKeyValuePreferenceStore(
    std::unique_ptr<KeyValueBackend> backend);

}  // namespace engine
