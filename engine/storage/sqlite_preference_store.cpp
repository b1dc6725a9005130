#include "engine/storage/sqlite_preference_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/memory_preference_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

enum ValueType { TYPE_INT = 0, TYPE_FLOAT = 1, TYPE_STRING = 2 };

// Reads come from memory; every change is written through, one statement (one transaction) a
// write.
class SqlitePreferenceStore final : public MemoryPreferenceStore {
 public:
  SqlitePreferenceStore(sqlite3* db, fs::path path, PreferenceEntries entries)
      : MemoryPreferenceStore(std::move(entries)), db_(db), path_(std::move(path)) {}
  ~SqlitePreferenceStore() override { sqlite3_close(db_); }

 private:
  void writeEntry(std::string_view key, const PreferenceValue& value) override {
    run("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
        key, &value);
  }
  void removeEntry(std::string_view key) override {
    run("DELETE FROM prefs WHERE key = ?1", key, nullptr);
  }
  void removeAllEntries() override { run("DELETE FROM prefs", {}, nullptr); }

  void run(const char* sql, std::string_view key, const PreferenceValue* value) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK && !key.empty()) {
      sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    if (rc == SQLITE_OK && value) {
      sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()));
      if (const int* i = std::get_if<int>(value))
        sqlite3_bind_int(stmt, 3, *i);
      if (const float* f = std::get_if<float>(value))
        sqlite3_bind_double(stmt, 3, *f);
      if (const std::string* s = std::get_if<std::string>(value)) {
        sqlite3_bind_text(stmt, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      }
    }
    if (rc == SQLITE_OK)
      rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
      // The value stays in memory for this run; the player keeps playing.
      log("Preferences: could not write " + path_.string() + ": " + sqlite3_errmsg(db_));
    }
  }

  sqlite3* db_;
  fs::path path_;
};

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool quickCheckPasses(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  bool ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW &&
            std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
  sqlite3_finalize(stmt);
  return ok;
}

bool loadEntries(sqlite3* db, PreferenceEntries& out) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) !=
      SQLITE_OK) {
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    switch (sqlite3_column_int(stmt, 1)) {
      case TYPE_INT:
        out[key] = sqlite3_column_int(stmt, 2);
        break;
      case TYPE_FLOAT:
        out[key] = static_cast<float>(sqlite3_column_double(stmt, 2));
        break;
      default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        out[key] = std::string(text ? text : "");
      }
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

/// Opens and checks the file; nullptr with `reason` set when it is unusable.
sqlite3* tryOpen(const fs::path& path, PreferenceEntries& entries, std::string& reason) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    reason = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  const bool ok = quickCheckPasses(db) && exec(db, "PRAGMA journal_mode=WAL") &&
                  exec(db, "PRAGMA synchronous=NORMAL") &&
                  exec(db,
                       "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                       "type INTEGER NOT NULL, value)") &&
                  loadEntries(db, entries);
  if (!ok) {
    reason = sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

/// Renames the file (and its WAL companions) aside; answers the new name, or "" on failure.
fs::path moveAside(const fs::path& path) {
  fs::path aside = path;
  aside += ".corrupt-" + timestamp();
  for (int n = 1; fs::exists(aside); ++n) {
    aside = path;
    aside += ".corrupt-" + timestamp() + "-" + std::to_string(n);
  }
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec)
    return {};
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path from = path;
    from += suffix;
    fs::path to = aside;
    to += suffix;
    if (fs::exists(from))
      fs::rename(from, to, ec);
  }
  return aside;
}

}  // namespace

fs::path defaultPreferencePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local" / "share";
  return base / "flickbeat" / "preferences.sqlite";
}

std::unique_ptr<PreferenceStore> openSqlitePreferenceStore(const fs::path& path) {
  std::error_code ec;
  if (path.has_parent_path())
    fs::create_directories(path.parent_path(), ec);
  PreferenceEntries entries;
  std::string reason;
  if (sqlite3* db = tryOpen(path, entries, reason)) {
    return std::make_unique<SqlitePreferenceStore>(db, path, std::move(entries));
  }
  const fs::path aside = fs::is_regular_file(path, ec) ? moveAside(path) : fs::path{};
  if (!aside.empty()) {
    log("Preferences: " + path.string() + " could not be read (" + reason + "); moved it to " +
        aside.string() + " and started a fresh store");
    entries.clear();
    if (sqlite3* db = tryOpen(path, entries, reason)) {
      return std::make_unique<SqlitePreferenceStore>(db, path, std::move(entries));
    }
  }
  log("Preferences: cannot use " + path.string() + " (" + reason +
      "); this run keeps its preferences in memory only");
  return makeMemoryPreferenceStore();
}

}  // namespace engine
