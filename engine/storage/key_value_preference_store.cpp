/*
 * Keeps preferences in memory and mirrors them to a key-value backend as text. The constructor
 * loads and decodes what is stored; after that a write or removal puts its key in pending_, and
 * flush() brings the backend in line with entries(). A refused change turns saving off but keeps
 * the key, and a later flush that empties pending_ turns it on again. Values are stored as a
 * one-letter type tag, a colon and the text.
 */
#include "engine/storage/key_value_preference_store.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/core/log.h"
#include "engine/storage/memory_preference_store.h"

namespace engine {
namespace {

// The backend passes C strings: a text holding NUL is written as "z:" with NUL as "%0" and
// "%" as "%%", so every byte comes back.
std::string escapeNul(const std::string& text) {
  std::string out = "z:";
  for (char c : text)
    out += c == '\0' ? std::string("%0") : c == '%' ? std::string("%%") : std::string(1, c);
  return out;
}

std::optional<std::string> unescapeNul(const std::string& body) {
  std::string out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '%') {
      out += body[i];
      continue;
    }
    // escapeNul() never writes a '%' at the end or before another character, so such a text is
    // refused whole.
    if (i + 1 == body.size() || (body[i + 1] != '0' && body[i + 1] != '%'))
      return std::nullopt;
    // "a%0%%" comes back as 'a', NUL, '%'.
    out += body[++i] == '0' ? '\0' : '%';
  }
  return out;
}

std::string encode(const PreferenceValue& value) {
  if (const int* i = std::get_if<int>(&value))
    return "i:" + std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char text[32];
    // Nine significant digits bring a float back exactly: 0.1f is written as "f:0.100000001".
    std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(*f));
    return text;
  }
  const std::string& text = std::get<std::string>(value);
  return text.find('\0') == std::string::npos ? "s:" + text : escapeNul(text);
}

// Each value is built inside the optional: moving a finished variant in makes g++ 12 with
// -fsanitize=address warn that the string it does not hold may be uninitialised.
std::optional<PreferenceValue> decode(const std::string& text) {
  // "s:" alone passes and decodes to an empty string.
  if (text.size() < 2 || text[1] != ':')
    return std::nullopt;
  const std::string body = text.substr(2);
  char* end = nullptr;
  switch (text[0]) {
    case 'i': {
      const long v = std::strtol(body.c_str(), &end, 10);
      // Refuses a body without digits and one with text left over, so "i:12x" is unreadable, not
      // 12.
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
    case 'z': {
      std::optional<std::string> text = unescapeNul(body);
      if (!text)
        return std::nullopt;
      return std::optional<PreferenceValue>(std::in_place, std::move(*text));
    }
    default:
      return std::nullopt;
  }
}

// Reads come from memory; every change is written through to the backend. Keys whose write
// failed are written again with the next change, so storage that was full catches up.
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
        // Strips the prefix that fullKey() adds, so loadAll() must return keys that begin with it.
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

  bool saving() const override { return saving_; }

  void writeEntry(std::string_view key, const PreferenceValue&) override {
    pending_.insert(std::string(key));
    flush();
  }
  void removeEntry(std::string_view key) override {
    pending_.insert(std::string(key));
    flush();
  }

  void flush() {
    // pending_ holds keys only and the value is looked up here, so entries() must already show the
    // change when writeEntry() or removeEntry() is called: a key found there is set, a missing one
    // removed. A key whose write failed twice is pending once, and its latest value is written.
    for (auto it = pending_.begin(); it != pending_.end();) {
      const auto entry = entries().find(*it);
      const bool ok = entry == entries().end() ? backend_->remove(fullKey(*it))
                                               : backend_->set(fullKey(*it), encode(entry->second));
      // Stops at the first refusal; this key and those after it stay in pending_ for the next
      // change.
      if (!ok)
        return failed("is full or disabled");
      it = pending_.erase(it);
    }
    saving_ = true;
  }
  void removeAllEntries() override {
    // Takes the keys from entries(), so it must run before the map is emptied.
    for (const auto& [key, value] : entries())
      backend_->remove(fullKey(key));
  }

  void failed(const char* what) {
    saving_ = false;
    reportSavingStopped();
    // Logs once per store, even if saving recovers and stops again.
    if (reported_)
      return;
    reported_ = true;
    log(std::string("Preferences: the browser's storage ") + what +
        "; this session keeps its preferences in memory");
  }

  std::unique_ptr<KeyValueBackend> backend_;
  std::set<std::string> pending_;
  bool saving_ = true;
  bool reported_ = false;
};

}  // namespace

std::unique_ptr<PreferenceStore> makeKeyValuePreferenceStore(
    std::unique_ptr<KeyValueBackend> backend) {
  return std::make_unique<KeyValuePreferenceStore>(std::move(backend));
}

}  // namespace engine
