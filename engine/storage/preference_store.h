// The key-value preference store: typed integer, float and text entries by key. Every read
// names its default, returned when the entry is missing or holds another type. Writes persist
// on their own (no save call). Reach the installed store through engine::prefs().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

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
};

/// Entries kept in memory only: for tests, and the fallback when no store can be opened.
std::unique_ptr<PreferenceStore> makeMemoryPreferenceStore();

/// The store the game reads and writes. A memory store until a platform installs another.
PreferenceStore& prefs();
/// Installs the store (the platform does this at start-up; tests to swap backends).
void setPreferenceStore(std::unique_ptr<PreferenceStore> store);

}  // namespace engine
