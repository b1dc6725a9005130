// The memory preference store, which the persistent stores build on: it keeps the entries in a
// map and answers every read from it; a persistent store loads the map when it opens and
// overrides the hooks that write each change through to its storage.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/preference_store.h"

namespace engine {

using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;

class MemoryPreferenceStore : public PreferenceStore {
 public:
  explicit MemoryPreferenceStore(PreferenceEntries entries = {});

  int getInt(std::string_view key, int defaultValue) const override;
  float getFloat(std::string_view key, float defaultValue) const override;
  std::string getString(std::string_view key, std::string_view defaultValue) const override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;
  void setBatch(const PreferenceBatch& batch) override;

 protected:
  /// Called after `key` took `value` in memory.
  virtual void writeEntry(std::string_view /*key*/, const PreferenceValue& /*value*/) {}
  /// Called after `key` left memory, whether or not it was there.
  virtual void removeEntry(std::string_view /*key*/) {}
  /// Called before all entries leave memory, so entries() still lists them.
  virtual void removeAllEntries() {}
  /// Called after every entry of `batch` took its value in memory; by default one
  /// writeEntry() each.
  virtual void writeBatch(const PreferenceBatch& batch);

  PreferenceEntries& entries() { return entries_; }

 private:
  template <class T>
  T get(std::string_view key, T defaultValue) const;
  void put(std::string_view key, PreferenceValue value);
  static bool acceptable(std::string_view key, const PreferenceValue& value);

  PreferenceEntries entries_;
};

}  // namespace engine
