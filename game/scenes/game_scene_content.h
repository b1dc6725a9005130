// The scene "GameScene": one song played from the first light to the results. The game screen's
// layout, the music with its analyser, player and events, the fireworks of the finish, and on
// the canvas the accuracy ring, the diamonds caught, the exit button, the game-over overlay and
// the closing fade, all wired to the GameViewController that runs the game. Also the template
// "Prefabs/InGameDiamond", the diamond that pops up when one is caught.
#pragma once

namespace engine {
class ObjectTemplates;
class SceneManager;
}  // namespace engine

namespace game {

inline constexpr char IN_GAME_DIAMOND_TEMPLATE[] = "Prefabs/InGameDiamond";

void registerGameScene(engine::SceneManager& scenes);
void registerInGameDiamondTemplate(engine::ObjectTemplates& templates);

}  // namespace game
