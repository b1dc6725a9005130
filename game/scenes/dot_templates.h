// The object templates of the scrolling dots: "Prefabs/GridElement" (on the perspective
// material, one shared by all its instances so they batch) and "Prefabs/GridElementNoPerspective"
// (flat, for the glows, the diamonds and the dots of the lower tiers).
#pragma once

namespace engine {
class ObjectTemplates;
}  // namespace engine

namespace game {

/// Registers both templates with `templates`. Each instance is one object carrying a sprite
/// renderer on the "Dots" sorting layer, without a sprite until the dot gives it one.
void registerDotTemplates(engine::ObjectTemplates& templates);

}  // namespace game
