// Object templates of the player figure and the background grid: "Prefabs/PlayerNodeHigh" (the
// ring, the bullseye and each beat light) and "Prefabs/BackgroundNoiseTile" (a tile of the
// background's noise layer), each one sprite renderer on its sorting layer.
#pragma once

namespace engine {
class ObjectTemplates;
}  // namespace engine

namespace game {

void registerPlayerTemplates(engine::ObjectTemplates& templates);

}  // namespace game
