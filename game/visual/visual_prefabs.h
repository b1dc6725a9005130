// The shapes of the object templates that the player figure and the background grid build
// from: game/scenes registers them under their paths, and a scene that lacks one (a test's bare
// App) still gets the same object, so the figure and the backdrop stay whole.
#pragma once

#include <string_view>

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace game::prefabs {

/// One sprite renderer on the "PlayerHigh" layer: the player ring, its bullseye, a beat light.
inline constexpr char PLAYER_NODE_HIGH[] = "Prefabs/PlayerNodeHigh";
/// One sprite renderer on the "Noise" layer: a tile of the background's noise layer.
inline constexpr char NOISE_TILE[] = "Prefabs/BackgroundNoiseTile";

engine::SceneObject& createPlayerNodeHigh(engine::SceneObject* parent);
engine::SceneObject& createNoiseTile(engine::SceneObject* parent);

using Factory = engine::SceneObject& (*)(engine::SceneObject* parent);

/// Builds the template at `path` under `parent` (nullptr: a root object); when no template has
/// that path (the engine logs it) builds `fallback` instead. Answers the object's sprite renderer,
/// adding one to a template that has none.
engine::SpriteRenderer& instantiateSprite(std::string_view path, engine::SceneObject* parent,
                                          Factory fallback);

}  // namespace game::prefabs
