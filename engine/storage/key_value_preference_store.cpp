#include "engine/storage/key_value_preference_store.h"

#include <cstdio>
#include <cstdlib>
#include <variant>

#include "engine/core/log.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

std::string encode(const Value& value) {
  if (const int* i = std::get_if<int>(&value))
    return "i:" + std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char text[32];
    std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(*f));
    return text;
  }
  return "s:" + std::get<std::string>(value);
}

std::optional<Value> decode(const std::string& text) {
  if (text.size() < 2 || text[1] != ':')
    return std::nullopt;
  const std::string body = text.substr(2);
  char* end = nullptr;
  switch (text[0]) {
    case 'i': {
      const long v = std::strtol(body.c_str(), &end, 10);
      if (end == body.c_str() || *end)
        return std::nullopt;
      return Value(static_cast<int>(v));
    }
    case 'f': {
      const float v = std::strtof(body.c_str(), &end);
      if (end == body.c_str() || *end)
        return std::nullopt;
      return Value(v);
    }
    case 's':
      return Value(body);
    default:
      return std::nullopt;
  }
}

class KeyValuePreferenceStore final : public PreferenceStore {
 public:
  explicit KeyValuePreferenceStore(std::unique_ptr<KeyValueBackend> backend)
      : backend_(std::move(backend)) {
    const auto stored = backend_->loadAll(PREFERENCE_KEY_PREFIX);
    if (!stored) {
      failed("cannot be read");
      return;
    }
    for (const auto& [key, text] : *stored) {
      if (auto value = decode(text)) {
        entries_[key.substr(PREFERENCE_KEY_PREFIX.size())] = *value;
      } else {
        log("Preferences: ignoring unreadable stored entry \"" + key + "\"");
      }
    }
  }

  int getInt(std::string_view key, int defaultValue) const override {
    return get<int>(key, defaultValue);
  }
  float getFloat(std::string_view key, float defaultValue) const override {
    return get<float>(key, defaultValue);
  }
  std::string getString(std::string_view key, std::string_view defaultValue) const override {
    return get<std::string>(key, std::string(defaultValue));
  }
  void setInt(std::string_view key, int value) override { put(key, value); }
  void setFloat(std::string_view key, float value) override { put(key, value); }
  void setString(std::string_view key, std::string_view value) override {
    put(key, std::string(value));
  }
  bool hasKey(std::string_view key) const override { return entries_.count(key) > 0; }
  void deleteKey(std::string_view key) override {
    if (auto it = entries_.find(key); it != entries_.end())
      entries_.erase(it);
    if (!backend_->remove(fullKey(key)))
      failed("refused a removal");
  }
  void deleteAll() override {
    for (const auto& [key, value] : entries_)
      backend_->remove(fullKey(key));
    entries_.clear();
  }

 private:
  static std::string fullKey(std::string_view key) {
    return std::string(PREFERENCE_KEY_PREFIX) + std::string(key);
  }

  template <class T>
  T get(std::string_view key, T defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end())
      return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
  }

  void put(std::string_view key, Value value) {
    const std::string text = encode(value);
    entries_[std::string(key)] = std::move(value);
    if (!backend_->set(fullKey(key), text))
      failed("is full or disabled");
  }

  void failed(const char* what) {
    if (reported_)
      return;
    reported_ = true;
    log(std::string("Preferences: the browser's storage ") + what +
        "; this session keeps its preferences in memory");
  }

  std::unique_ptr<KeyValueBackend> backend_;
  std::map<std::string, Value, std::less<>> entries_;
  bool reported_ = false;
};

}  // namespace

std::unique_ptr<PreferenceStore> makeKeyValuePreferenceStore(
    std::unique_ptr<KeyValueBackend> backend) {
  return std::make_unique<KeyValuePreferenceStore>(std::move(backend));
}

}  // namespace engine
