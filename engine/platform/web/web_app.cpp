#include "engine/platform/web/web_app.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/platform/web/local_storage.h"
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

void stepApp(void* app) {
  static_cast<engine::App*>(app)->step();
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
  emscripten_set_main_loop_arg(stepApp, app.release(), 0, EM_FALSE);
}

std::string pageFragment() {
  char* text = fb_page_fragment();
  std::string fragment = text ? text : "";
  std::free(text);
  return fragment;
}

}  // namespace engine
