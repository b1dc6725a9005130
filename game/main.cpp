// Flickbeat's entry point: the desktop window (SDL2 + OpenGL ES 3.0) with the sample scene and
// its music, `--sensors` for the sensor check, or `--headless` for a few seconds of game time
// without a window; `--screenshot out.png` saves frame sixty. With no display the window draws
// offscreen.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/input/motion_synth.h"
#include "engine/platform/headless/headless_backend.h"
#include "engine/platform/posix/desktop_services.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "engine/platform/sdl_audio/sdl_audio_output.h"
#include "engine/render/image.h"
#include "engine/render/sample_scene.h"
#include "engine/storage/assets.h"
#include "engine/storage/sqlite_preference_store.h"
#include "game/scenes/sample_music.h"
#include "game/scenes/sensor_check_scene.h"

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

struct Options {
  const char* screenshotPath = nullptr;
  bool sensors = false;
};

int runDesktop(const Options& options) {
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
  game::registerSensorCheckScene(app.scenes());
  if (options.sensors) {
    app.scenes().loadScene(game::SENSOR_CHECK_SCENE);
  } else {
    app.scenes().loadScene("RenderSample");
    game::playSampleMusic();
  }
  if (options.screenshotPath)
    return screenshot(app, desktop, options.screenshotPath);
  app.run();
  std::printf("Flickbeat: window closed after %lld frames; goodbye.\n",
              static_cast<long long>(app.time().frameCount()));
  return 0;
}

// The build puts the asset tree at <build>/assets, beside game/ where this program lives, so
// the game finds it from any working folder; $FLICKBEAT_ASSET_ROOT still wins.
void useBuiltAssets() {
  if (const char* root = std::getenv("FLICKBEAT_ASSET_ROOT"); root && *root)
    return;
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec)
    engine::setAssetRoot(program.parent_path().parent_path() / "assets");
}

}  // namespace

int main(int argc, char** argv) {
  useBuiltAssets();
  engine::setServices(std::make_unique<engine::DesktopServices>());
  engine::setPreferenceStore(engine::openSqlitePreferenceStore(engine::defaultPreferencePath()));
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0)
      return runHeadless();
    if (std::strcmp(argv[i], "--sensors") == 0)
      options.sensors = true;
    else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
      options.screenshotPath = argv[++i];
  }
  return runDesktop(options);
}
