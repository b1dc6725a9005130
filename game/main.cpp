// Flickbeat's entry point: the desktop window (SDL2 + OpenGL ES 3.0), or `--headless` for a
// few seconds of game time without a window; `--screenshot out.png` saves the second frame
// sixty. With no display the window draws offscreen.
#include <cstdio>
#include <cstring>

#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/input/motion_synth.h"
#include "engine/platform/headless/headless_backend.h"
#include "engine/platform/posix/desktop_services.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "engine/platform/sdl_audio/sdl_audio_output.h"
#include "engine/render/image.h"
#include "engine/render/sample_scene.h"
#include "engine/storage/sqlite_preference_store.h"

namespace {

int runHeadless() {
  std::puts("Flickbeat: running headless for 3 seconds of game time.");
  auto backend = std::make_unique<engine::HeadlessBackend>();
  engine::HeadlessBackend& clock = *backend;
  engine::App app(std::move(backend));
  app.runUntil([&] { return clock.now() >= 3.0; }, 60 * 60);
  std::printf("Flickbeat: ran %lld frames headless; goodbye.\n",
              static_cast<long long>(app.time().frameCount()));
  return 0;
}

// Renders one second of the sample scene and writes its last frame to `path`.
int screenshot(engine::App& app, engine::SdlBackend& desktop, const char* path) {
  app.runFrames(59);
  desktop.renderer().captureNextFrame();
  app.step();
  auto image = desktop.renderer().takeCapture();
  const bool ok = image && engine::writePng(*image, path);
  std::printf("Flickbeat: %s %s\n", ok ? "wrote the screenshot" : "could not write", path);
  return ok ? 0 : 1;
}

int runDesktop(const char* screenshotPath) {
  auto backend = engine::SdlBackend::open();
  if (!backend) {
    std::puts("Flickbeat: the window could not open; running headless instead.");
    return runHeadless();
  }
  engine::SdlBackend& desktop = *backend;
  engine::App app(std::move(backend));
  desktop.attach(app);
  if (auto output = engine::SdlAudioOutput::open())
    engine::setAudioOutput(std::move(output));
  // Arrow keys and space play the five movements through the real detectors.
  engine::MotionSynth::install(app);
  engine::registerRenderSample(app.scenes());
  app.scenes().loadScene("RenderSample");
  if (screenshotPath)
    return screenshot(app, desktop, screenshotPath);
  app.run();
  std::printf("Flickbeat: window closed after %lld frames; goodbye.\n",
              static_cast<long long>(app.time().frameCount()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::setServices(std::make_unique<engine::DesktopServices>());
  engine::setPreferenceStore(engine::openSqlitePreferenceStore(engine::defaultPreferencePath()));
  const char* screenshotPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0)
      return runHeadless();
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
      screenshotPath = argv[++i];
  }
  return runDesktop(screenshotPath);
}
