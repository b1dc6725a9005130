#include "engine/platform/web/web_services.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/services/browser_platform.h"

namespace {

// clang-format off
EM_JS(void, fb_vibrate, (int milliseconds), {
  if (navigator.vibrate)
    navigator.vibrate(milliseconds);
});
// clang-format on

// clang-format off
EM_JS(void, fb_keep_screen_on, (int on), {
  if (!navigator.wakeLock)
    return;
  if (on) {
    navigator.wakeLock.request('screen')
        .then(function(lock) { Module.fbWakeLock = lock; })
        .catch(function(){});
  } else if (Module.fbWakeLock) {
    Module.fbWakeLock.release();
    Module.fbWakeLock = null;
  }
});
// clang-format on

// clang-format off
EM_JS(void, fb_open_url, (const char* url), {
  var address = UTF8ToString(url);
  var scheme = address.slice(0, 8).toLowerCase();
  // Only web addresses: a javascript: or data: URL would run in our page's origin.
  if (scheme == "https://" || scheme.slice(0, 7) == "http://") {
    window.open(address, "_blank", "noopener");
  }
});
// clang-format on

// clang-format off
EM_JS(char*, fb_language, (), {
  var s = (navigator.language || 'en-US');
  var n = lengthBytesUTF8(s) + 1;
  var ptr = _malloc(n);
  stringToUTF8(s, ptr, n);
  return ptr;
});
// clang-format on

// As fb_language, these hand over a malloc'ed string; takeString() frees it.
// clang-format off
EM_JS(char*, fb_ua_data_platform, (), {
  var s = (navigator.userAgentData && navigator.userAgentData.platform) || "";
  var n = lengthBytesUTF8(s) + 1;
  var ptr = _malloc(n);
  stringToUTF8(s, ptr, n);
  return ptr;
});
// clang-format on

// clang-format off
EM_JS(char*, fb_user_agent, (), {
  var s = navigator.userAgent || "";
  var n = lengthBytesUTF8(s) + 1;
  var ptr = _malloc(n);
  stringToUTF8(s, ptr, n);
  return ptr;
});
// clang-format on

// clang-format off
EM_JS(int, fb_max_touch_points, (), { return navigator.maxTouchPoints || 0; });
// clang-format on

// clang-format off
EM_JS(int, fb_processor_count, (), { return navigator.hardwareConcurrency || 1; });
// clang-format on

// Only Chromium tells, in coarse gigabytes (0.25 to 8); elsewhere 0 says unknown.
// clang-format off
EM_JS(int, fb_system_memory_mb, (), { return Math.round((navigator.deviceMemory || 0) * 1024); });
// clang-format on

std::string takeString(char* text, const char* fallback) {
  std::string value = text ? text : fallback;
  std::free(text);
  return value;
}

}  // namespace

namespace engine {

LocalDateTime WebServices::localNow() const {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  if (!local)
    return {};
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
          local->tm_hour,        local->tm_min,     local->tm_sec};
}

SystemInfo WebServices::systemInfo() const {
  const std::string uaDataPlatform = takeString(fb_ua_data_platform(), "");
  const std::string userAgent = takeString(fb_user_agent(), "");
  return {browserPlatform({uaDataPlatform, userAgent, fb_max_touch_points()}),
          takeString(fb_language(), "en-US"), fb_processor_count(), "browser",
          fb_system_memory_mb()};
}

void WebServices::vibrate() {
  fb_vibrate(400);
}

void WebServices::setKeepScreenOn(bool on) {
  fb_keep_screen_on(on ? 1 : 0);
}

void WebServices::openUrl(std::string_view url) {
  fb_open_url(std::string(url).c_str());
}

}  // namespace engine
