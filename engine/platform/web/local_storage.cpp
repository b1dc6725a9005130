#include "engine/platform/web/local_storage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/key_value_preference_store.h"

namespace {

// Each call answers failure instead of throwing: storage may be disabled (private modes) or full.
// clang-format off
EM_JS(char*, fb_local_storage_load, (const char* prefix), {
  try {
    var p = UTF8ToString(prefix);
    var out = {};
    for (var i = 0; i < localStorage.length; i++) {
      var k = localStorage.key(i);
      if (k != null && k.indexOf(p) == 0)
        out[k] = localStorage.getItem(k);
    }
    var s = JSON.stringify(out);
    var n = lengthBytesUTF8(s) + 1;
    var ptr = _malloc(n);
    if (!ptr)
      return 0;
    stringToUTF8(s, ptr, n);
    return ptr;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// clang-format off
EM_JS(int, fb_local_storage_set, (const char* key, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// clang-format off
EM_JS(int, fb_local_storage_remove, (const char* key), {
  try {
    localStorage.removeItem(UTF8ToString(key));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// A line over the page, once, when saving stops: whatever scene is up, the player learns that
// this session's progress will not be kept. A tap on it dismisses it.
// clang-format off
EM_JS(void, fb_show_saving_stopped, (const char* message), {
  if (typeof document === 'undefined' || document.getElementById('fb-saving-stopped'))
    return;
  var note = document.createElement('div');
  note.id = 'fb-saving-stopped';
  note.setAttribute('role', 'alert');
  note.textContent = UTF8ToString(message);
  note.style.cssText = 'position:fixed;left:0;right:0;top:0;z-index:10;padding:12px;' +
      'background:#000c;color:#fff;font:16px sans-serif;text-align:center';
  note.addEventListener('click', function () { note.remove(); });
  document.body.appendChild(note);
});
// clang-format on

void showSavingStopped() {
  static bool shown = false;
  if (shown)
    return;
  shown = true;
  fb_show_saving_stopped(std::string(engine::SAVING_STOPPED_MESSAGE).c_str());
}

class LocalStorageBackend final : public engine::KeyValueBackend {
 public:
  std::optional<std::map<std::string, std::string>> loadAll(std::string_view prefix) override {
    char* text = fb_local_storage_load(std::string(prefix).c_str());
    if (!text) {
      showSavingStopped();
      return std::nullopt;
    }
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    std::free(text);
    if (parsed.is_discarded() || !parsed.is_object())
      return std::nullopt;
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : parsed.items()) {
      if (value.is_string())
        out[key] = value.get<std::string>();
    }
    return out;
  }
  bool set(std::string_view key, std::string_view value) override {
    return answer(fb_local_storage_set(std::string(key).c_str(), std::string(value).c_str()));
  }
  bool remove(std::string_view key) override {
    return answer(fb_local_storage_remove(std::string(key).c_str()));
  }

 private:
  static bool answer(int ok) {
    if (!ok)
      showSavingStopped();
    return ok != 0;
  }
};

}  // namespace

namespace engine {

std::unique_ptr<PreferenceStore> makeLocalStoragePreferenceStore() {
  return makeKeyValuePreferenceStore(std::make_unique<LocalStorageBackend>());
}

}  // namespace engine
