#include "engine/storage/sqlite_preference_store.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/memory_preference_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

enum ValueType { TYPE_INT = 0, TYPE_FLOAT = 1, TYPE_STRING = 2 };

// Another process holding the file (a second copy of the game, a backup tool) usually lets go
// quickly; SQLite retries with a backoff for this long before a write or the open gives up.
constexpr int BUSY_MILLISECONDS = 300;
// Once a write has failed, later ones try briefly: the player's frame must not wait each time.
constexpr int BUSY_AFTER_FAILURE_MILLISECONDS = 20;

// Reads come from memory; every change is written through in one transaction (a batch too).
// Keys whose write failed stay pending and go with the next write, so a store that was full or
// locked for a while catches up once it can.
class SqlitePreferenceStore final : public MemoryPreferenceStore {
 public:
  SqlitePreferenceStore(sqlite3* db, fs::path path, PreferenceEntries entries)
      : MemoryPreferenceStore(std::move(entries)), db_(db), path_(std::move(path)) {}
  ~SqlitePreferenceStore() override { sqlite3_close(db_); }
  bool saving() const override { return saving_; }

 private:
  void writeEntry(std::string_view key, const PreferenceValue&) override {
    flush({std::string(key)});
  }
  void removeEntry(std::string_view key) override { flush({std::string(key)}); }
  void removeAllEntries() override {
    clearAll_ = true;
    pending_.clear();
    flush({});
  }
  void writeBatch(const PreferenceBatch& batch) override {
    std::set<std::string> keys;
    for (const auto& entry : batch)
      keys.insert(entry.first);
    flush(std::move(keys));
  }

  void flush(std::set<std::string> keys) {
    keys.insert(pending_.begin(), pending_.end());
    int rc = exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && clearAll_)
      rc = exec("DELETE FROM prefs");
    for (auto it = keys.begin(); rc == SQLITE_OK && it != keys.end(); ++it)
      rc = writeKey(*it);
    if (rc == SQLITE_OK)
      rc = exec("COMMIT");
    if (rc == SQLITE_OK) {
      pending_.clear();
      clearAll_ = false;
      saving_ = true;
      sqlite3_busy_timeout(db_, BUSY_MILLISECONDS);
      return;
    }
    const std::string message = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_))
      exec("ROLLBACK");
    pending_ = std::move(keys);
    failed(rc, message);
  }

  // The key as memory holds it now: written, or deleted when memory no longer has it.
  int writeKey(const std::string& key) {
    const auto it = entries().find(key);
    const bool present = it != entries().end();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(
        db_,
        present ? "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO "
                  "UPDATE SET type = excluded.type, value = excluded.value"
                : "DELETE FROM prefs WHERE key = ?1",
        -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (present)
        bindValue(stmt, it->second);
      rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    }
    sqlite3_finalize(stmt);
    return rc;
  }

  static void bindValue(sqlite3_stmt* stmt, const PreferenceValue& value) {
    sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value))
      sqlite3_bind_int(stmt, 3, *i);
    if (const float* f = std::get_if<float>(&value))
      sqlite3_bind_double(stmt, 3, *f);
    // A blob keeps every byte, NUL included.
    if (const std::string* s = std::get_if<std::string>(&value))
      sqlite3_bind_blob(stmt, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
  }

  int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  // One line per kind of failure a session: a disk that filled during play fails every write.
  void failed(int rc, const std::string& message) {
    saving_ = false;
    sqlite3_busy_timeout(db_, BUSY_AFTER_FAILURE_MILLISECONDS);
    if (reported_.insert(rc & 0xFF).second) {
      logError("Preferences: could not write " + path_.string() + ": " + message +
               " -> kept in memory and retried with the next change");
    }
    reportSavingStopped();
  }

  sqlite3* db_;
  fs::path path_;
  std::set<std::string> pending_;
  bool clearAll_ = false;
  bool saving_ = true;
  std::set<int> reported_;
};

// A store whose file could be read but not written (read-only, locked, failing): the session
// plays on the entries it read, and says once that nothing is saved.
class UnsavedPreferenceStore final : public MemoryPreferenceStore {
 public:
  explicit UnsavedPreferenceStore(PreferenceEntries entries)
      : MemoryPreferenceStore(std::move(entries)) {
    reportSavingStopped();
  }
  bool saving() const override { return false; }
};

enum class Health { GOOD, CORRUPT, UNAVAILABLE };

bool isCorruption(int rc) {
  return (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB;
}

// Only damage the integrity check finds (or a file that is not a database at all) counts as
// corrupt; a lock, a full disk or an I/O error is a passing problem and leaves the file alone.
Health integrity(sqlite3* db, std::string& reason) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_step(stmt);
  Health health = Health::UNAVAILABLE;
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    health = text && std::string_view(text) == "ok" ? Health::GOOD : Health::CORRUPT;
    reason = std::string("integrity check: ") + (text ? text : "no answer");
  } else {
    reason = sqlite3_errmsg(db);
    health = isCorruption(sqlite3_extended_errcode(db)) ? Health::CORRUPT : Health::UNAVAILABLE;
  }
  sqlite3_finalize(stmt);
  return health;
}

std::string columnBytes(sqlite3_stmt* stmt, int column) {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
  return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string();
}

bool loadEntries(sqlite3* db, PreferenceEntries& out, std::string& reason) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    const std::string key = columnBytes(stmt, 0);
    switch (sqlite3_column_int(stmt, 1)) {
      case TYPE_INT:
        out[key] = sqlite3_column_int(stmt, 2);
        break;
      case TYPE_FLOAT:
        out[key] = static_cast<float>(sqlite3_column_double(stmt, 2));
        break;
      default:
        out[key] = columnBytes(stmt, 2);
    }
  }
  if (rc != SQLITE_DONE)
    reason = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

struct Opened {
  sqlite3* db = nullptr;
  Health health = Health::UNAVAILABLE;
  bool readOnly = false;
  std::string reason;
  int code = SQLITE_OK;  // the primary result code of a failure
};

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Opened closeWith(Opened opened, Health health) {
  if (opened.reason.empty())
    opened.reason = opened.db ? sqlite3_errmsg(opened.db) : "out of memory";
  opened.code = opened.db ? sqlite3_extended_errcode(opened.db) & 0xFF : SQLITE_NOMEM;
  opened.health = health;
  sqlite3_close(opened.db);
  opened.db = nullptr;
  return opened;
}

// A read-only file in WAL mode whose folder we may not write either cannot get its shared-memory
// file; opened as immutable it still reads (nobody can be writing it as far as we can tell).
std::string immutableUri(const fs::path& path) {
  std::string uri = "file:";
  for (char c : path.string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

// Opens for writing and checks the file; a file the system lets us read only is opened as such.
Opened openFile(const fs::path& path, int flags) {
  Opened o;
  const std::string name = flags & SQLITE_OPEN_URI ? immutableUri(path) : path.string();
  const int rc = sqlite3_open_v2(name.c_str(), &o.db, flags, nullptr);
  if (rc != SQLITE_OK)
    return closeWith(o, isCorruption(rc) ? Health::CORRUPT : Health::UNAVAILABLE);
  sqlite3_busy_timeout(o.db, BUSY_MILLISECONDS);
  o.health = integrity(o.db, o.reason);
  if (o.health != Health::GOOD)
    return closeWith(o, o.health);
  o.readOnly = sqlite3_db_readonly(o.db, "main") == 1;
  if (!o.readOnly &&
      !(exec(o.db, "PRAGMA journal_mode=WAL") && exec(o.db, "PRAGMA synchronous=NORMAL") &&
        exec(o.db,
             "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
             "type INTEGER NOT NULL, value)"))) {
    if ((sqlite3_extended_errcode(o.db) & 0xFF) != SQLITE_READONLY)
      return closeWith(
          o, isCorruption(sqlite3_extended_errcode(o.db)) ? Health::CORRUPT : Health::UNAVAILABLE);
    o.readOnly = true;
  }
  return o;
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

// The file opened and checked: a writable store, or the entries of a read-only one.
std::unique_ptr<PreferenceStore> storeFor(Opened o, const fs::path& path) {
  PreferenceEntries entries;
  std::string reason;
  const bool loaded = loadEntries(o.db, entries, reason);
  if (loaded && !o.readOnly)
    return std::make_unique<SqlitePreferenceStore>(o.db, path, std::move(entries));
  sqlite3_close(o.db);
  if (!loaded && !o.readOnly)
    return nullptr;
  logError("Preferences: " + path.string() +
           " can be read but not written -> this session's progress stays in memory");
  return std::make_unique<UnsavedPreferenceStore>(std::move(entries));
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
  Opened o = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (o.health == Health::GOOD) {
    if (auto store = storeFor(o, path))
      return store;
    o.health = Health::UNAVAILABLE;
  }
  if (o.health == Health::CORRUPT && fs::is_regular_file(path, ec)) {
    const fs::path aside = moveAside(path);
    if (!aside.empty()) {
      logError("Preferences: " + path.string() + " is damaged (" + o.reason + "); moved it to " +
               aside.string() + " and started a fresh store");
      Opened fresh = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
      if (fresh.health == Health::GOOD)
        if (auto store = storeFor(fresh, path))
          return store;
    }
  }
  // Locked for writing or failing to write: what can still be read is the player's progress.
  if (o.health == Health::UNAVAILABLE && fs::is_regular_file(path, ec)) {
    Opened readable = openFile(path, SQLITE_OPEN_READONLY);
    // Immutable ignores locks: only for a file we may not write, never one another process holds.
    if (readable.health == Health::UNAVAILABLE && readable.code != SQLITE_BUSY &&
        readable.code != SQLITE_LOCKED)
      readable = openFile(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (readable.health == Health::GOOD)
      if (auto store = storeFor(readable, path))
        return store;
  }
  logError("Preferences: cannot use " + path.string() + " (" + o.reason +
           ") -> the file is kept as it is; this run keeps its preferences in memory only");
  return std::make_unique<UnsavedPreferenceStore>(PreferenceEntries{});
}

}  // namespace engine
