// The development "MainMenu": a plain scrolling list of the catalogue's songs, tier by tier
// (title and artist), and of the four tutorials. A tap on a row starts it (DevMenu). It stands
// in for the real main menu until that lands.
#pragma once

namespace engine {
class SceneManager;
}  // namespace engine

namespace game {

/// Registers the scene "MainMenu" as the development menu.
void registerDevMenuScene(engine::SceneManager& scenes);

}  // namespace game
