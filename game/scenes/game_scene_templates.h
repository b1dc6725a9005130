// Object templates of the game scene's frame: "Prefabs/PadElement", the ramp the lights travel
// on (one sprite renderer, drawn behind the lights).
#pragma once

namespace engine {
class ObjectTemplates;
}  // namespace engine

namespace game {

void registerGameSceneTemplates(engine::ObjectTemplates& templates);

}  // namespace game
