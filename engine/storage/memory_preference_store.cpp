#include <map>
#include <variant>

#include "engine/storage/preference_store.h"

namespace engine {
namespace {

class MemoryPreferenceStore final : public PreferenceStore {
 public:
  int getInt(std::string_view key, int defaultValue) const override {
    return get<int>(key, defaultValue);
  }
  float getFloat(std::string_view key, float defaultValue) const override {
    return get<float>(key, defaultValue);
  }
  std::string getString(std::string_view key, std::string_view defaultValue) const override {
    return get<std::string>(key, std::string(defaultValue));
  }
  void setInt(std::string_view key, int value) override { entries_[std::string(key)] = value; }
  void setFloat(std::string_view key, float value) override { entries_[std::string(key)] = value; }
  void setString(std::string_view key, std::string_view value) override {
    entries_[std::string(key)] = std::string(value);
  }
  bool hasKey(std::string_view key) const override { return entries_.count(key) > 0; }
  void deleteKey(std::string_view key) override {
    if (auto it = entries_.find(key); it != entries_.end())
      entries_.erase(it);
  }
  void deleteAll() override { entries_.clear(); }

 private:
  using Value = std::variant<int, float, std::string>;

  template <class T>
  T get(std::string_view key, T defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end())
      return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
  }

  std::map<std::string, Value, std::less<>> entries_;
};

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
