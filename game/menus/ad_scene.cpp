/*
 * Hands the player on from a finished game to the results. The transition names its target and a
 * fallback, and the shared helper picks between them by asking the scene manager.
 */
#include "game/menus/ad_scene.h"

#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "game/menus/scene_names.h"

namespace game {

void loadSceneOrFallBack(const char* scene, const char* fallback) {
  engine::SceneManager& scenes = engine::app().scenes();
  if (scenes.hasScene(scene)) {
    scenes.loadScene(scene);
    return;
  }
  engine::log(std::string("Scene flow: there is no scene \"") + scene + "\"; opening \"" +
              fallback + "\" instead");
  // The fallback is loaded without a check of its own, so callers should name a scene that is
  // present.
  scenes.loadScene(fallback);
}

void AdScene::transitionToEndGameScene() {
  loadSceneOrFallBack(scene_names::END_GAME, scene_names::MAIN_MENU);
}

}  // namespace game
