// Flickbeat in the browser: the App on the web backend, driven by the browser's frame callback,
// started like the desktop through game::registerGame. "#scene=<name>" after the address opens
// that scene ("#sensors" the sensor check); an unknown name is logged and the first scene opens.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/input/motion_synth.h"
#include "engine/platform/web/web_app.h"
#include "engine/platform/web/web_backend.h"
#include "engine/platform/web/web_debug.h"
#include "engine/platform/web_audio/web_audio_output.h"
#include "engine/storage/assets.h"
#include "game/foundation/asset_classes.h"
#include "game/gameplay/gameplay_enums.h"
#include "game/scenes/register_game.h"
#include "game/scenes/sample_music.h"
#include "game/scenes/sensor_check.h"

namespace {

std::string sampleState() {
  const game::SampleMusic* music = game::SampleMusic::find();
  return music ? music->describe() : "{}";
}

// The page's tests read the sensor check's counts: {"fired": [...], "inverted": [...]} in the
// order forward, towards, left, right, up; {} when the scene is not running.
std::string sensorCounts() {
  const game::SensorCheck* check = game::SensorCheck::find();
  if (!check)
    return "{}";
  using game::GameplayMode;
  std::string fired;
  std::string inverted;
  for (GameplayMode m :
       {GameplayMode::GAMEPLAY_FRONT, GameplayMode::GAMEPLAY_BACK, GameplayMode::GAMEPLAY_LEFT,
        GameplayMode::GAMEPLAY_RIGHT, GameplayMode::GAMEPLAY_UP}) {
    fired += (fired.empty() ? "" : ",") + std::to_string(check->firedCount(m));
    inverted += (inverted.empty() ? "" : ",") + std::to_string(check->invertedCount(m));
  }
  return "{\"fired\":[" + fired + "],\"inverted\":[" + inverted + "]}";
}

// The picture folders the asset loader chooses for this canvas, and whether the page packaged
// them: {"screens": folder, "sprites": folder, "packaged": [bool, bool]}.
std::string pictureFolders(const engine::WebBackend& web) {
  const int longSide = std::max(web.canvasWidth(), web.canvasHeight());
  const int shortSide = std::min(web.canvasWidth(), web.canvasHeight());
  const std::string screens(game::chooseAssetType(longSide, shortSide).assetSubfolderName);
  const std::string sprites(game::chooseResolutionClass(shortSide).folder);
  auto packaged = [](const std::string& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(engine::assets().root() / "Sprites" / folder, ec)
               ? "true"
               : "false";
  };
  return "{\"screens\":\"" + screens + "\",\"sprites\":\"" + sprites + "\",\"packaged\":[" +
         packaged(screens) + "," + packaged(sprites) + "]}";
}

}  // namespace

int main() {
  engine::installWebFacilities();
  engine::setAudioOutput(engine::WebAudioOutput::open());
  auto backend = std::make_unique<engine::WebBackend>();
  engine::WebBackend& web = *backend;
  auto app = std::make_unique<engine::App>(std::move(backend));
  engine::exposeDebugState(web);
  if (!web.hasGraphics())
    engine::log("Flickbeat: WebGL2 is not available in this browser");
  web.attach(*app);
  game::registerGame(*app);
  engine::registerDebugQuery("sensors", sensorCounts);
  engine::registerDebugQuery("sample", sampleState);
  engine::registerDebugQuery("pictureFolders",
                             [backend = &web] { return pictureFolders(*backend); });
  // Keyboard play for a browser without motion (a desktop); a phone's sensor takes over.
  engine::MotionSynth::install(*app, {}, [backend = &web] { return backend->hasMotionSensor(); });
  if (!game::openScene(*app, game::sceneFromFragment(engine::pageFragment())))
    game::openScene(*app, "");
  engine::runWebApp(std::move(app));
  return 0;
}
