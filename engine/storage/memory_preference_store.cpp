/*
 * Answers reads from a map and passes each accepted change to a hook that a persistent store
 * overrides. The single-value setters meet in put(), which refuses non-finite floats, updates the
 * map and then calls writeEntry(); setBatch() does the same for a group. The file also owns the
 * process-wide store behind prefs() and the once-only notice that saving has stopped.
 */
#include "engine/storage/memory_preference_store.h"

#include <cmath>
#include <memory>

#include "engine/core/log.h"

namespace engine {

MemoryPreferenceStore::MemoryPreferenceStore(PreferenceEntries entries)
    : entries_(std::move(entries)) {}

template <class T>
T MemoryPreferenceStore::get(std::string_view key, T defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end())
    return defaultValue;
  // Types are matched exactly, with no conversion: an entry set as the int 3 gives getFloat() its
  // default, not 3.0.
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

// A non-finite float would come back as something else (SQLite keeps NaN as NULL, text as a
// word no parser takes): refusing it keeps what was stored before.
bool MemoryPreferenceStore::acceptable(std::string_view key, const PreferenceValue& value) {
  const float* f = std::get_if<float>(&value);
  if (!f || std::isfinite(*f))
    return true;
  logError("Preferences: refused a non-finite value for \"" + std::string(key) +
           "\"; the entry keeps its previous value");
  return false;
}

void MemoryPreferenceStore::put(std::string_view key, PreferenceValue value) {
  if (!acceptable(key, value))
    return;
  // Memory changes before the hook runs, because SqlitePreferenceStore looks the key up again in
  // entries() and writes what it finds there.
  PreferenceValue& entry = entries_[std::string(key)];
  entry = std::move(value);
  writeEntry(key, entry);
}

int MemoryPreferenceStore::getInt(std::string_view key, int defaultValue) const {
  return get<int>(key, defaultValue);
}

float MemoryPreferenceStore::getFloat(std::string_view key, float defaultValue) const {
  return get<float>(key, defaultValue);
}

std::string MemoryPreferenceStore::getString(std::string_view key,
                                             std::string_view defaultValue) const {
  return get<std::string>(key, std::string(defaultValue));
}

void MemoryPreferenceStore::setInt(std::string_view key, int value) {
  put(key, value);
}

void MemoryPreferenceStore::setFloat(std::string_view key, float value) {
  put(key, value);
}

void MemoryPreferenceStore::setString(std::string_view key, std::string_view value) {
  put(key, std::string(value));
}

bool MemoryPreferenceStore::hasKey(std::string_view key) const {
  return entries_.count(key) > 0;
}

void MemoryPreferenceStore::deleteKey(std::string_view key) {
  if (auto it = entries_.find(key); it != entries_.end())
    entries_.erase(it);
  // The erase has to come first: the SQLite store deletes the row only when the map no longer
  // holds the key, and would write the old value back otherwise.
  removeEntry(key);
}

void MemoryPreferenceStore::deleteAll() {
  removeAllEntries();
  entries_.clear();
}

void MemoryPreferenceStore::setBatch(const PreferenceBatch& batch) {
  // Every value is checked before the first one is stored, so a NaN in the third entry leaves the
  // first two unchanged too. When a key occurs twice, the later value wins.
  for (const auto& [key, value] : batch) {
    if (!acceptable(key, value))
      return;  // all or nothing, as in storage
  }
  for (const auto& [key, value] : batch)
    entries_[key] = value;
  writeBatch(batch);
}

void MemoryPreferenceStore::writeBatch(const PreferenceBatch& batch) {
  for (const auto& [key, value] : batch)
    writeEntry(key, value);
}

// Fallback for stores without a batch of their own: each value goes through its typed setter, so
// one refused entry does not hold back the others.
void PreferenceStore::setBatch(const PreferenceBatch& batch) {
  for (const auto& [key, value] : batch) {
    if (const int* i = std::get_if<int>(&value))
      setInt(key, *i);
    else if (const float* f = std::get_if<float>(&value))
      setFloat(key, *f);
    else
      setString(key, std::get<std::string>(value));
  }
}

namespace {

// The static is built on first use, so prefs() has a memory store to return even before a platform
// installs one.
std::unique_ptr<PreferenceStore>& installedStore() {
  static std::unique_ptr<PreferenceStore> store = makeMemoryPreferenceStore();
  return store;
}

}  // namespace

std::unique_ptr<PreferenceStore> makeMemoryPreferenceStore() {
  return std::make_unique<MemoryPreferenceStore>();
}

PreferenceStore& prefs() {
  return *installedStore();
}

// Null installs a fresh memory store, which keeps the dereference in prefs() valid. The previous
// store is destroyed here, so references taken from prefs() earlier must not be used afterwards.
void setPreferenceStore(std::unique_ptr<PreferenceStore> store) {
  installedStore() = store ? std::move(store) : makeMemoryPreferenceStore();
}

namespace {

struct SavingStoppedNotice {
  std::function<void(std::string_view)> listener;
  bool told = false;
};

SavingStoppedNotice& savingStoppedNotice() {
  static SavingStoppedNotice notice;
  return notice;
}

}  // namespace

// Earlier reports are not replayed: UnsavedPreferenceStore reports only from its constructor, so
// the listener must be set before such a store is created to hear of it.
void setSavingStoppedListener(std::function<void(std::string_view message)> listener) {
  savingStoppedNotice() = {std::move(listener), false};
}

void reportSavingStopped() {
  SavingStoppedNotice& notice = savingStoppedNotice();
  if (notice.told)
    return;
  // Set before the call, so a listener that itself triggers another failed write does not get
  // called again from within.
  notice.told = true;
  if (notice.listener)
    notice.listener(SAVING_STOPPED_MESSAGE);
}

}  // namespace engine
