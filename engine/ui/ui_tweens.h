// The UI's tween bindings (engine/tween animates through callbacks only): canvas-group alpha,
// a graphic's colour, an image's fill and an element's anchored position. Each tween starts
// from the value at the call, targets its component (so it stops when that goes) and uses the
// tween defaults (out-quad, unscaled time) unless its settings say otherwise.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

Tween fadeTo(CanvasGroup& group, float alpha, float seconds);
Tween colorTo(Graphic& graphic, Color color, float seconds);
/// Fades only the alpha of the graphic's colour.
Tween fadeTo(Graphic& graphic, float alpha, float seconds);
Tween fillTo(Image& image, float amount, float seconds);
Tween anchoredMoveTo(RectTransform& rect, Vec2 position, float seconds);

}  // namespace engine::ui
