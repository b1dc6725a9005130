#include "engine/platform/web/web_app.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/platform/web/local_storage.h"
#include "engine/platform/web/web_backend.h"
#include "engine/platform/web/web_fetcher.h"
#include "engine/platform/web/web_services.h"
#include "engine/storage/assets.h"

namespace {

// clang-format off
EM_JS(char*, fb_page_fragment, (), {
  var s = window.location.hash || "";
  var n = lengthBytesUTF8(s) + 1;
  var ptr = _malloc(n);
  stringToUTF8(s, ptr, n);
  return ptr;
});
// clang-format on

struct WebLoop {
  engine::App* app = nullptr;
  engine::WebBackend* web = nullptr;  // null for an App on another backend
};

void stepApp(void* data) {
  auto* loop = static_cast<WebLoop*>(data);
  loop->app->step();
  // On the web, quitting means leaving the page: the backend does it once the frame is over.
  if (loop->web)
    loop->web->settleBack(loop->app->quitting());
}

}  // namespace

namespace engine {

void installWebFacilities() {
  setPreferenceStore(makeLocalStoragePreferenceStore());
  setServices(std::make_unique<WebServices>());
  setAssetRoot("/assets");
  assets().setFetcher(std::make_unique<WebFetcher>());
}

void runWebApp(std::unique_ptr<App> app) {
  // The browser owns the loop from here; the App is never destroyed while the page lives.
  static WebLoop loop;
  loop.web = dynamic_cast<WebBackend*>(&app->backend());
  loop.app = app.release();
  emscripten_set_main_loop_arg(stepApp, &loop, 0, EM_FALSE);
}

std::string pageFragment() {
  char* text = fb_page_fragment();
  std::string fragment = text ? text : "";
  std::free(text);
  return fragment;
}

}  // namespace engine
