/*
 * Creates canvas elements positioned from their parent's centre and dresses objects as plain
 * labels. An element from centredElement() can be handed on to centredLabel(), which adds the text
 * component to it.
 */
#include "game/scenes/canvas_parts.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/ui_colors.h"

namespace game {

engine::SceneObject& centredElement(const std::string& name, engine::SceneObject& parent,
                                    engine::Vec2 at, engine::Vec2 size) {
  engine::SceneObject& object = engine::SceneObject::create(name, &parent);
  auto& rect = engine::ui::RectTransform::of(object);
  // Both anchors share one point, so the size delta below is the element's whole size and does not
  // follow the parent's.
  rect.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.setSizeDelta(size);
  rect.setAnchoredPosition(at);
  return object;
}

engine::ui::Text& centredLabel(engine::SceneObject& object, const char* font, float size) {
  auto& text = object.addComponent<engine::ui::Text>();
  text.setFont(font);
  text.setFontSize(size);
  text.setAlignment(engine::ui::Text::Alignment::MIDDLE_CENTER);
  text.setColor(UIColors::white);
  text.setRaycastTarget(false);
  return text;
}

}  // namespace game
