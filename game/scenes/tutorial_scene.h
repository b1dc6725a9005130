// "TutorialScene": the practice of one movement. The game screen's layout, the intro and loop
// clips on two players, the demonstrating hand with its own camera, and on the canvas the
// instruction plate with its arrow, the back button and the closing fade, all wired to the
// TutorialViewController (game/tutorial/scene).
#pragma once

namespace engine {
class SceneManager;
}  // namespace engine

namespace game {

void registerTutorialScene(engine::SceneManager& scenes);

}  // namespace game
