#include "engine/storage/memory_preference_store.h"

#include <memory>

namespace engine {

MemoryPreferenceStore::MemoryPreferenceStore(PreferenceEntries entries)
    : entries_(std::move(entries)) {}

template <class T>
T MemoryPreferenceStore::get(std::string_view key, T defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end())
    return defaultValue;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

void MemoryPreferenceStore::put(std::string_view key, PreferenceValue value) {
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
  removeEntry(key);
}

void MemoryPreferenceStore::deleteAll() {
  removeAllEntries();
  entries_.clear();
}

namespace {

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

void setPreferenceStore(std::unique_ptr<PreferenceStore> store) {
  installedStore() = store ? std::move(store) : makeMemoryPreferenceStore();
}

}  // namespace engine
