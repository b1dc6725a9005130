// Small builders that the overlays' and dialogs' templates share: an element centred on its
// parent, and a centred white label that takes no touches.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {
class SceneObject;
namespace ui {
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

/// A child of `parent` anchored at its centre, `at` canvas units from it, `size` big.
engine::SceneObject& centredElement(const std::string& name, engine::SceneObject& parent,
                                    engine::Vec2 at, engine::Vec2 size);
/// A white, centred label on `object` in `font` at `size`; it never takes a touch.
engine::ui::Text& centredLabel(engine::SceneObject& object, const char* font, float size);

}  // namespace game
