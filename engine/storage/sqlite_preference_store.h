// The desktop's preference store: one SQLite file, WAL, one transaction per write.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/storage/preference_store.h"

namespace engine {

/// $XDG_DATA_HOME/flickbeat/preferences.sqlite (or ~/.local/share/flickbeat/...).
std::filesystem::path defaultPreferencePath();

/// Opens (or creates) the store at `path`. A file that cannot be opened or is corrupt is
/// renamed aside with a timestamp, logged, and a fresh store is created in its place; when
/// even that fails, a memory store is returned and the reason logged. Never null.
std::unique_ptr<PreferenceStore> openSqlitePreferenceStore(const std::filesystem::path& path);

}  // namespace engine
