// Flickbeat in the browser: the App on the web backend, driven by the browser's frame callback,
// started like the desktop through game::registerGame. "#scene=<name>" after the address opens
// that scene ("#sensors" the sensor check), "#song=<id>" plays that song, "#tutorial=<id>" that
// tutorial; an unknown name is logged and the first scene opens.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/motion_synth.h"
#include "engine/platform/web/web_app.h"
#include "engine/platform/web/web_backend.h"
#include "engine/platform/web/web_debug.h"
#include "engine/platform/web_audio/web_audio_output.h"
#include "engine/rhythm/rhythm_player.h"
#include "engine/storage/assets.h"
#include "engine/storage/preference_store.h"
#include "game/foundation/asset_classes.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/gameplay_enums.h"
#include "game/menus/scene_names.h"
#include "game/progress/current_level.h"
#include "game/scenes/register_game.h"
#include "game/scenes/sample_music.h"
#include "game/scenes/sensor_check.h"
#include "game/tutorial/scene/tutorial_debug_state.h"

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

// A text as a JSON string: quotes and backslashes escaped, control characters left out.
std::string jsonText(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\')
      out += '\\';
    if (static_cast<unsigned char>(c) >= 0x20)
      out += c;
  }
  return out + "\"";
}

// The page's tests follow a game: the active scene, the song position while the music plays
// (null otherwise) and the result that CurrentLevel carries to the results screen.
std::string levelState(engine::App& app) {
  const auto players = app.scenes().findObjectsOfType<engine::rhythm::RhythmPlayer>();
  const engine::rhythm::RhythmPlayer* music = players.empty() ? nullptr : players.front();
  const std::string songTime =
      music && music->isPlaying() ? std::to_string(music->time()) : std::string("null");
  return "{\"scene\":" + jsonText(app.scenes().activeScene().name()) +
         ",\"songId\":" + jsonText(game::CurrentLevel::songId) + ",\"songTime\":" + songTime +
         ",\"hearts\":" + std::to_string(game::CurrentLevel::hearts) +
         ",\"accuracy\":" + std::to_string(game::CurrentLevel::accuracy) +
         ",\"diamonds\":" + std::to_string(game::CurrentLevel::diamonds) + "}";
}

// The song file of the song being played, so a test can time its movements on the chart; {}
// when there is none.
std::string currentSongFile() {
  return engine::assets().readText("Songs/" + game::CurrentLevel::songId).value_or("{}");
}

// "#song=<id>" plays that song, sent to the game as a menu would send it; false without one.
bool openSongFromFragment(engine::App& app, std::string_view fragment) {
  constexpr std::string_view PREFIX = "#song=";
  if (fragment.substr(0, PREFIX.size()) != PREFIX || fragment.size() == PREFIX.size())
    return false;
  game::CurrentLevel::songId = std::string(fragment.substr(PREFIX.size()));
  return game::openScene(app, app.scenes().hasScene(game::scene_names::LOADING_SCENE)
                                  ? game::scene_names::LOADING_SCENE
                                  : game::scene_names::GAME_SCENE);
}

// "#tutorial=<id>" opens that tutorial, sent to its scene as the menu would; false without one.
bool openTutorialFromFragment(engine::App& app, std::string_view fragment) {
  constexpr std::string_view PREFIX = "#tutorial=";
  if (fragment.substr(0, PREFIX.size()) != PREFIX || fragment.size() == PREFIX.size())
    return false;
  engine::prefs().setString(game::Constants::SETTINGS_CURRENT_TUTORIAL_MOTION_CONTROL,
                            fragment.substr(PREFIX.size()));
  return game::openScene(app, game::scene_names::TUTORIAL_SCENE);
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
  engine::registerDebugQuery("level", [host = app.get()] { return levelState(*host); });
  engine::registerDebugQuery("songFile", currentSongFile);
  engine::registerDebugQuery("tutorial",
                             [host = app.get()] { return game::tutorialDebugState(*host); });
  // Keyboard play for a browser without motion (a desktop); a phone's sensor takes over.
  engine::MotionSynth::install(*app, {}, [backend = &web] { return backend->hasMotionSensor(); });
  const std::string fragment = engine::pageFragment();
  if (!openSongFromFragment(*app, fragment) && !openTutorialFromFragment(*app, fragment) &&
      !game::openScene(*app, game::sceneFromFragment(fragment)))
    game::openScene(*app, "");
  engine::runWebApp(std::move(app));
  return 0;
}
