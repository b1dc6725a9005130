// Flickbeat in the browser: the App on the web backend, driven by the browser's frame callback.
// Until the game's own scenes exist it shows the renderer's sample scene.
#include <memory>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/web/web_app.h"
#include "engine/platform/web/web_backend.h"
#include "engine/platform/web/web_debug.h"
#include "engine/render/sample_scene.h"

int main() {
  engine::installWebFacilities();
  auto backend = std::make_unique<engine::WebBackend>();
  engine::WebBackend& web = *backend;
  auto app = std::make_unique<engine::App>(std::move(backend));
  engine::exposeDebugState(web);
  if (!web.hasGraphics())
    engine::log("Flickbeat: WebGL2 is not available in this browser");
  web.attach(*app);
  engine::registerRenderSample(app->scenes());
  app->scenes().loadScene("RenderSample");
  engine::runWebApp(std::move(app));
  return 0;
}
