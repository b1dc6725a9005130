// The "AdScene" scene: nothing to see; AdScene (game/menus/ad_scene.h) hands over to the
// results as it starts.
#pragma once

namespace engine {
class SceneManager;
}  // namespace engine

namespace game {

/// Registers the scene "AdScene".
void registerAdScene(engine::SceneManager& scenes);

}  // namespace game
