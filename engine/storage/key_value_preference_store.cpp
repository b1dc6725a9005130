#include "engine/storage/key_value_preference_store.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/storage/memory_preference_store.h"

namespace engine {
namespace {

std::string encode(const PreferenceValue& value) {
  if (const int* i = std::get_if<int>(&value))
    return "i:" + std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char text[32];
    std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(*f));
    return text;
  }
  return "s:" + std::get<std::string>(value);
}

// Each value is built inside the optional: moving a finished variant in makes g++ 12 with
// -fsanitize=address warn that the string it does not hold may be uninitialised.
std::optional<PreferenceValue> decode(const std::string& text) {
  if (text.size() < 2 || text[1] != ':')
    return std::nullopt;
  const std::string body = text.substr(2);
  char* end = nullptr;
  switch (text[0]) {
    case 'i': {
      const long v = std::strtol(body.c_str(), &end, 10);
      if (end == body.c_str() || *end)
        return std::nullopt;
      return std::optional<PreferenceValue>(std::in_place, static_cast<int>(v));
    }
    case 'f': {
      const float v = std::strtof(body.c_str(), &end);
      if (end == body.c_str() || *end)
        return std::nullopt;
      return std::optional<PreferenceValue>(std::in_place, v);
    }
    case 's':
      return std::optional<PreferenceValue>(std::in_place, body);
    default:
      return std::nullopt;
  }
}

// Reads come from memory; every change is written through to the backend.
class KeyValuePreferenceStore final : public MemoryPreferenceStore {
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
        entries()[key.substr(PREFERENCE_KEY_PREFIX.size())] = *value;
      } else {
        log("Preferences: ignoring unreadable stored entry \"" + key + "\"");
      }
    }
  }

 private:
  static std::string fullKey(std::string_view key) {
    return std::string(PREFERENCE_KEY_PREFIX) + std::string(key);
  }

  void writeEntry(std::string_view key, const PreferenceValue& value) override {
    if (!backend_->set(fullKey(key), encode(value)))
      failed("is full or disabled");
  }
  void removeEntry(std::string_view key) override {
    if (!backend_->remove(fullKey(key)))
      failed("refused a removal");
  }
  void removeAllEntries() override {
    for (const auto& [key, value] : entries())
      backend_->remove(fullKey(key));
  }

  void failed(const char* what) {
    if (reported_)
      return;
    reported_ = true;
    log(std::string("Preferences: the browser's storage ") + what +
        "; this session keeps its preferences in memory");
  }

  std::unique_ptr<KeyValueBackend> backend_;
  bool reported_ = false;
};

}  // namespace

std::unique_ptr<PreferenceStore> makeKeyValuePreferenceStore(
    std::unique_ptr<KeyValueBackend> backend) {
  return std::make_unique<KeyValuePreferenceStore>(std::move(backend));
}

}  // namespace engine
