#include "engine/platform/web/web_app.h"

#include <emscripten/emscripten.h>

#include "engine/platform/web/local_storage.h"
#include "engine/platform/web/web_services.h"
#include "engine/storage/assets.h"

namespace engine {
namespace {

void stepApp(void* app) {
  static_cast<App*>(app)->step();
}

}  // namespace

void installWebFacilities() {
  setPreferenceStore(makeLocalStoragePreferenceStore());
  setServices(std::make_unique<WebServices>());
  setAssetRoot("/assets");
}

void runWebApp(std::unique_ptr<App> app) {
  // The browser owns the loop from here; the App is never destroyed while the page lives.
  emscripten_set_main_loop_arg(stepApp, app.release(), 0, EM_FALSE);
}

}  // namespace engine
