// Flickbeat's entry point on the desktop: the SDL2 window (OpenGL ES 3.0) with the game, or
// `--headless` for three seconds of game time without a window. `--scene <name>` opens that
// scene instead of the first (`--sensors` the sensor check, `--showcase` the game screen's
// showcase); `--song <id>` plays that song (through the loading scene), `--tutorial <id>` that
// tutorial ("poum", "tchic", "left_right", "up"); `--screenshot out.png` saves the frame after one
// second of play (or after `--at <seconds>`) and exits. With no display the window draws
// offscreen.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/input/motion_synth.h"
#include "engine/platform/headless/headless_backend.h"
#include "engine/platform/posix/desktop_services.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "engine/platform/sdl_audio/sdl_audio_output.h"
#include "engine/render/graphics_memory.h"
#include "engine/render/image.h"
#include "engine/storage/assets.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/sqlite_preference_store.h"
#include "game/gameplay/constants.h"
#include "game/menus/scene_names.h"
#include "game/progress/current_level.h"
#include "game/scenes/register_game.h"
#include "game/scenes/saving_notice.h"
#include "game/scenes/sensor_check_scene.h"
#include "game/scenes/showcase_scene.h"

namespace {

constexpr char USAGE[] =
    "usage: flickbeat [--scene <name>] [--song <id>] [--tutorial <id>] [--sensors] [--showcase] "
    "[--screenshot <file.png> [--at <seconds>]] [--headless]\n";

// A screenshot waits at most this many frames for its moment (ten minutes at 60 a second).
constexpr int MAX_SCREENSHOT_FRAMES = 36000;

struct Options {
  std::string scene;
  std::string song;
  std::string tutorial;
  const char* screenshotPath = nullptr;
  double screenshotSeconds = 1;
  bool headless = false;
};

std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--sensors") {
      options.scene = game::SENSOR_CHECK_SCENE;
    } else if (arg == "--showcase") {
      options.scene = game::SHOWCASE_SCENE;
    } else if (arg == "--scene" && hasValue) {
      options.scene = argv[++i];
    } else if (arg == "--song" && hasValue) {
      options.song = argv[++i];
    } else if (arg == "--tutorial" && hasValue) {
      options.tutorial = argv[++i];
    } else if (arg == "--screenshot" && hasValue) {
      options.screenshotPath = argv[++i];
    } else if (arg == "--at" && hasValue) {
      options.screenshotSeconds = std::max(0.0, std::atof(argv[++i]));
    } else {
      std::fprintf(stderr, "Flickbeat: cannot use the argument \"%s\".\n%s", argv[i], USAGE);
      return std::nullopt;
    }
  }
  return options;
}

// Registers the game and opens the chosen scene; false when there is no such scene.
bool startGame(engine::App& app, const Options& options) {
  game::registerGame(app);
  std::string scene = options.scene;
  if (!options.song.empty()) {
    // The song travels to the game as a menu would send it.
    game::CurrentLevel::songId = options.song;
    if (scene.empty())
      scene = app.scenes().hasScene(game::scene_names::LOADING_SCENE)
                  ? game::scene_names::LOADING_SCENE
                  : game::scene_names::GAME_SCENE;
  }
  if (!options.tutorial.empty()) {
    // The tutorial travels to its scene as the menu would send it.
    engine::prefs().setString(game::Constants::SETTINGS_CURRENT_TUTORIAL_MOTION_CONTROL,
                              options.tutorial);
    if (scene.empty())
      scene = game::scene_names::TUTORIAL_SCENE;
  }
  if (game::openScene(app, scene))
    return true;
  std::fputs(USAGE, stderr);
  return false;
}

int runHeadless(const Options& options) {
  auto backend = std::make_unique<engine::HeadlessBackend>();
  engine::HeadlessBackend& clock = *backend;
  engine::App app(std::move(backend));
  if (!startGame(app, options))
    return 2;
  std::puts("Flickbeat: running headless for 3 seconds of game time.");
  app.runUntil([&] { return clock.now() >= 3.0; }, 60 * 60);
  std::printf("Flickbeat: ran %lld frames headless in %s; goodbye.\n",
              static_cast<long long>(app.time().frameCount()),
              app.scenes().activeScene().name().c_str());
  return 0;
}

// Runs the game until its clock reaches `seconds` and writes the next frame to `path`. The
// clock is the real one (music and loads run at their own pace), so an offscreen window that
// draws faster than 60 frames a second still shows the moment asked for.
int screenshot(engine::App& app, engine::SdlBackend& desktop, const char* path, double seconds) {
  const double start = desktop.now();
  app.runUntil([&] { return desktop.now() - start >= seconds; }, MAX_SCREENSHOT_FRAMES);
  desktop.renderer().captureNextFrame();
  app.step();
  auto image = desktop.renderer().takeCapture();
  const bool ok = image && engine::writePng(*image, path);
  std::printf("Flickbeat: %s %s\n", ok ? "wrote the screenshot" : "could not write", path);
  const engine::GraphicsMemory& memory = engine::graphicsMemory();
  std::printf("Flickbeat: graphics memory %.1f MB: %d textures %.1f MB, render targets %.1f MB\n",
              memory.totalBytes() / 1e6, memory.textures, memory.textureBytes / 1e6,
              memory.targetBytes / 1e6);
  return ok ? 0 : 1;
}

int runDesktop(const Options& options) {
  auto backend = engine::SdlBackend::open();
  if (!backend) {
    std::puts("Flickbeat: the window could not open; running headless instead.");
    return runHeadless(options);
  }
  engine::SdlBackend& desktop = *backend;
  engine::App app(std::move(backend));
  desktop.attach(app);
  if (auto output = engine::SdlAudioOutput::open())
    engine::setAudioOutput(std::move(output));
  game::installSavingStoppedNotice(app);
  // Arrow keys and space play the five movements through the real detectors.
  engine::MotionSynth::install(app);
  if (!startGame(app, options))
    return 2;
  if (options.screenshotPath)
    return screenshot(app, desktop, options.screenshotPath, options.screenshotSeconds);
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
  const std::optional<Options> options = parseOptions(argc, argv);
  if (!options)
    return 2;
  useBuiltAssets();
  engine::setServices(std::make_unique<engine::DesktopServices>());
  game::listenForSavingStopped();
  engine::setPreferenceStore(engine::openSqlitePreferenceStore(engine::defaultPreferencePath()));
  return options->headless ? runHeadless(*options) : runDesktop(*options);
}
