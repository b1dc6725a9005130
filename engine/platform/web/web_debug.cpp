#include "engine/platform/web/web_debug.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/core/app.h"
#include "engine/platform/web/web_backend.h"
#include "engine/storage/preference_store.h"

namespace {

const engine::WebBackend* exposed = nullptr;

std::map<std::string, std::function<std::string()>>& queries() {
  static std::map<std::string, std::function<std::string()>> all;
  return all;
}

}  // namespace

namespace engine {

void exposeDebugState(const WebBackend& backend) {
  exposed = &backend;
}

void registerDebugQuery(std::string name, std::function<std::string()> answer) {
  queries()[std::move(name)] = std::move(answer);
}

}  // namespace engine

// The page's tests call these through the module's exports.
extern "C" {

/// JSON with the frame count, the latest acceleration and gravity (g), the browser's motion sign
/// and whether WebGL2 came up. The text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* flickbeat_debug_state() {
  static std::string text;
  if (!exposed || !engine::App::current())
    return "{}";
  engine::App& app = *engine::App::current();
  const engine::Vec3 a = app.input().acceleration();
  const engine::Vec3 g = app.input().gravity();
  char buffer[512];
  std::snprintf(buffer, sizeof buffer,
                "{\"frames\":%lld,\"acceleration\":[%.4f,%.4f,%.4f],\"gravity\":[%.4f,%.4f,%.4f],"
                "\"gyroscope\":%s,\"motionSign\":%d,\"graphics\":%s,\"width\":%d,\"height\":%d}",
                static_cast<long long>(app.time().frameCount()), a.x, a.y, a.z, g.x, g.y, g.z,
                app.input().gyroscopeAvailable() ? "true" : "false", exposed->motion().sign(),
                exposed->hasGraphics() ? "true" : "false", exposed->canvasWidth(),
                exposed->canvasHeight());
  text = buffer;
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void flickbeat_debug_set_preference(const char* key, const char* value) {
  engine::prefs().setString(key, value);
}

/// The answer of a registered query, "{}" for an unknown name. The text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* flickbeat_debug_query(const char* name) {
  static std::string text;
  const auto it = queries().find(name);
  text = it == queries().end() ? "{}" : it->second();
  return text.c_str();
}

/// The text entry under `key`, "" when absent. The text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* flickbeat_debug_get_preference(const char* key) {
  static std::string text;
  text = engine::prefs().getString(key, "");
  return text.c_str();
}
}
