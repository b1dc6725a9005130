// The desktop's preference store: one SQLite file, WAL, one transaction per write or batch.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/storage/preference_store.h"

namespace engine {

/// $XDG_DATA_HOME/flickbeat/preferences.sqlite (or ~/.local/share/flickbeat/...).
std::filesystem::path defaultPreferencePath();

/// Opens (or creates) the store at `path`. Only a file that fails SQLite's integrity check (or
/// is no database) is renamed aside with a timestamp, logged, and replaced by a fresh store. A
/// file that is locked, read-only or failing is kept as it is: its entries are read when they
/// can be, the session keeps its changes in memory, saving() is false and the player is told
/// once (reportSavingStopped). A write that fails later is logged once per kind of failure and
/// retried with the next change. Never null.
std::unique_ptr<PreferenceStore> openSqlitePreferenceStore(const std::filesystem::path& path);

}  // namespace engine
