/*
 * Connects the game's scenes, object templates and back navigation to an App, and decides which
 * scene a requested name opens. One table feeds both the registration and the list of names. A
 * page fragment is first turned into a name, which openScene() then checks before loading.
 * registerGame() must have run on the App by then, or every name is refused.
 */
#include "game/scenes/register_game.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/sample_scene.h"
#include "game/menus/scene_names.h"
#include "game/progress/screens/ads_setup.h"
#include "game/scenes/ad_scene.h"
#include "game/scenes/back_navigation.h"
#include "game/scenes/dev_menu_scene.h"
#include "game/scenes/dot_templates.h"
#include "game/scenes/end_game_scene.h"
#include "game/scenes/game_scene_content.h"
#include "game/scenes/game_scene_templates.h"
#include "game/scenes/loading_scene.h"
#include "game/scenes/modal_templates.h"
#include "game/scenes/player_templates.h"
#include "game/scenes/sample_music.h"
#include "game/scenes/sensor_check_scene.h"
#include "game/scenes/showcase_scene.h"
#include "game/scenes/track_templates.h"
#include "game/scenes/tutorial_scene.h"

namespace game {

namespace {

void registerSampleScene(engine::SceneManager& scenes) {
  scenes.registerScene(SAMPLE_SCENE, [] {
    engine::buildRenderSample();
    playSampleMusic();
  });
}

// The name here is what openScene() accepts, while the function registers under a name of its own;
// the two must be equal or the scene can't be opened.
struct SceneEntry {
  const char* name;
  void (*registerWith)(engine::SceneManager&);
};

// Every scene of the game, with the function that registers it; a new scene is one line here.
constexpr SceneEntry SCENES[] = {
    {SAMPLE_SCENE, registerSampleScene},
    {SENSOR_CHECK_SCENE, registerSensorCheckScene},
    {SHOWCASE_SCENE, registerShowcaseScene},
    {scene_names::LOADING_SCENE, registerLoadingScene},
    {scene_names::AD_SCENE, registerAdScene},
    {scene_names::MAIN_MENU, registerDevMenuScene},
    {scene_names::END_GAME, registerEndGameScene},
    {scene_names::GAME_SCENE, registerGameScene},
    {scene_names::TUTORIAL_SCENE, registerTutorialScene},
};

// Gives −1 for anything but a hex digit, which keeps a bad character apart from the digit 0.
int hexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Percent-escapes decoded; a broken escape stays as it stands.
std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: a "%4" at the very end fails this test and is copied
    // as it stands.
    const int high = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
    if (low >= 0) {
      // "%20" gives 2 × 16 + 0 = 32, a space. Skipping the two digits also means that decoded text
      // is not decoded again: "%2541" becomes "%41".
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string sceneList() {
  std::string list;
  for (const std::string& name : gameSceneNames())
    list += (list.empty() ? "" : ", ") + name;
  return list;
}

}  // namespace

void registerGame(engine::App& app) {
  for (const SceneEntry& scene : SCENES)
    scene.registerWith(app.scenes());
  registerDotTemplates(app.templates());
  registerGameSceneTemplates(app.templates());
  registerInGameDiamondTemplate(app.templates());
  registerPlayerTemplates(app.templates());
  registerTrackTemplates(app.templates());
  registerModalTemplate(app.templates());
  installBackNavigation(app);
  // The start-up scenes will own this; until they land the game starts here.
  initializeAdsIfNeeded();
}

// Made from the table on first use and independent of any App, so it can be called before
// registerGame(). The reference stays valid from then on.
const std::vector<std::string>& gameSceneNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const SceneEntry& scene : SCENES)
      out.emplace_back(scene.name);
    return out;
  }();
  return names;
}

bool openScene(engine::App& app, std::string_view name) {
  const std::string_view chosen = name.empty() ? std::string_view(FIRST_SCENE) : name;
  const auto& names = gameSceneNames();
  // The table limits the choice to the game's own scenes; hasScene() also catches an App on which
  // they were not registered.
  if (std::find(names.begin(), names.end(), chosen) == names.end() ||
      !app.scenes().hasScene(chosen)) {
    engine::log("Flickbeat: there is no scene \"" + std::string(chosen) +
                "\"; the scenes are: " + sceneList());
    return false;
  }
  app.scenes().loadScene(chosen);
  return true;
}

std::string sceneFromFragment(std::string_view fragment) {
  if (fragment == "#sensors")
    return SENSOR_CHECK_SCENE;
  if (fragment == "#showcase")
    return SHOWCASE_SCENE;
  constexpr std::string_view PREFIX = "#scene=";
  // substr() shortens itself to what is there, so a fragment shorter than the prefix simply
  // doesn't match.
  if (fragment.substr(0, PREFIX.size()) != PREFIX)
    return "";
  // A bare "#scene=" gives an empty name, which openScene() takes as the first scene.
  return percentDecoded(fragment.substr(PREFIX.size()));
}

}  // namespace game
