// The "LoadingScene" scene: the loading picture, the tip of the day (picture and sentence), the
// progress bar with its knob and the fade, run by LoadingScene (game/menus/loading_scene.h).
#pragma once

namespace engine {
class SceneManager;
}  // namespace engine

namespace game {

/// Registers the scene "LoadingScene".
void registerLoadingScene(engine::SceneManager& scenes);

}  // namespace game
