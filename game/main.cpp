// Flickbeat's entry point. Until the desktop renderer lands this runs the game headless.
#include <cstdio>

#include "engine/core/app.h"
#include "engine/platform/headless/headless_backend.h"
#include "engine/platform/posix/desktop_services.h"
#include "engine/storage/sqlite_preference_store.h"

int main() {
  engine::setServices(std::make_unique<engine::DesktopServices>());
  engine::setPreferenceStore(engine::openSqlitePreferenceStore(engine::defaultPreferencePath()));
  std::puts("Flickbeat: no renderer yet, running the headless app for 3 seconds of game time.");
  auto backend = std::make_unique<engine::HeadlessBackend>();
  engine::HeadlessBackend& clock = *backend;
  engine::App app(std::move(backend));
  app.runUntil([&] { return clock.now() >= 3.0; }, 60 * 60);
  std::printf("Flickbeat: ran %lld frames headless; goodbye.\n",
              static_cast<long long>(app.time().frameCount()));
  return 0;
}
