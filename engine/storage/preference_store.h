// The key-value preference store: typed integer, float and text entries by key. Every read
// names its default, returned when the entry is missing or holds another type. Writes persist
// on their own (no save call); values that belong together go in one setBatch. Texts may hold
// any bytes, NUL included; a float that is not finite is refused (logged) and the entry kept.
// Reach the installed store through engine::prefs().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// One entry: an integer, a float or a text.
using PreferenceValue = std::variant<int, float, std::string>;
/// Entries written together (a best result, a purchase).
using PreferenceBatch = std::vector<std::pair<std::string, PreferenceValue>>;

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual int getInt(std::string_view key, int defaultValue) const = 0;
  virtual float getFloat(std::string_view key, float defaultValue) const = 0;
  virtual std::string getString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  /// True when an entry of any type exists under the key.
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;
  /// Writes every entry of `batch` as one change: a crash leaves all of them stored or none
  /// (one transaction where the store has them). This default writes them one by one.
  virtual void setBatch(const PreferenceBatch& batch);
  /// False while writes do not reach lasting storage (full, locked, read-only, failing): the
  /// entries still read back from memory for this session.
  virtual bool saving() const { return true; }
};

/// What the player is told, once a session, when progress stops being saved.
inline constexpr std::string_view SAVING_STOPPED_MESSAGE =
    "Progress cannot be saved right now: this session's progress will not be kept.";
/// `listener` hears SAVING_STOPPED_MESSAGE the first time a store stops saving after this call
/// (the game shows it; the web page also shows it itself). Replacing it re-arms the message.
void setSavingStoppedListener(std::function<void(std::string_view message)> listener);
/// Called by a store whose writes stopped reaching storage: tells the listener once.
void reportSavingStopped();

/// Entries kept in memory only: for tests, and the fallback when no store can be opened.
std::unique_ptr<PreferenceStore> makeMemoryPreferenceStore();

/// The store the game reads and writes. A memory store until a platform installs another.
PreferenceStore& prefs();
/// Installs the store (the platform does this at start-up; tests to swap backends).
void setPreferenceStore(std::unique_ptr<PreferenceStore> store);

}  // namespace engine
