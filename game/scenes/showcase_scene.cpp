/*
 * Registers a scene builder that first lays out the game screen, then hands that layout to a
 * Showcase component on a new object.
 */
#include "game/scenes/showcase_scene.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/scenes/game_scene_layout.h"
#include "game/scenes/showcase.h"

namespace game {

void registerShowcaseScene(engine::SceneManager& scenes) {
  scenes.registerScene(SHOWCASE_SCENE, [] {
    GameSceneLayout layout = buildGameSceneLayout();
    engine::SceneObject::create("Showcase").addComponent<Showcase>(layout);
  });
}

}  // namespace game
