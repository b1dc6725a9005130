// The renderer's tween bindings (engine/tween animates through callbacks only): a sprite
// renderer's colour, its alpha, and a float property of its material. Each tween starts from
// the value at the call, targets the renderer's scene object (so it stops when that goes) and
// uses the tween defaults (out-quad, unscaled time) unless its settings say otherwise.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class SpriteRenderer;

Tween colorTo(SpriteRenderer& renderer, Color color, float seconds);
/// Fades only the alpha of the renderer's colour (0 → 1).
Tween fadeTo(SpriteRenderer& renderer, float alpha, float seconds);
/// Animates the float property `name` of the renderer's material (0 when it has none yet). The
/// shared default sprite material is never changed: the renderer gets its own copy first.
/// A material shared by several renderers changes for all of them.
Tween materialFloatTo(SpriteRenderer& renderer, std::string_view name, float value, float seconds);

}  // namespace engine
