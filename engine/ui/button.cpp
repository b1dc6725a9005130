/*
 * Follows the pointer and keeps the target graphic's tint in step; start and update also call
 * applyTint, so a change in a CanvasGroup above shows without any notice from the group.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

void Button::setInteractable(bool v) {
  if (v == interactable_)
    return;
  interactable_ = v;
  // Otherwise a button turned off during a press would show the pressed tint when turned on again.
  if (!v)
    pressed_ = false;
  applyTint();
}

bool Button::isInteractable() const {
  return interactable_ && CanvasGroup::interactableAt(object());
}

Graphic* Button::targetGraphic() const {
  if (Graphic* g = target_.get())
    return g;
  if (object().components().size() != ownComponents_) {
    ownComponents_ = object().components().size();
    own_ = object().getComponent<Graphic>();
  }
  return own_;
}

void Button::onPointerDown(const PointerEvent&) {
  if (!isInteractable())
    return;
  pressed_ = true;
  applyTint();
}

void Button::onPointerUp(const PointerEvent&) {
  pressed_ = false;
  applyTint();
}

void Button::onPointerClick(const PointerEvent&) {
  if (isInteractable())
    onClick.invoke();
}

void Button::applyTint() {
  Graphic* g = targetGraphic();
  if (!g)
    return;
  // Disabled wins over pressed, as a group above can turn the button off mid-press.
  g->setTint(!isInteractable() ? disabledTint : pressed_ ? pressedTint : normalTint);
}

}  // namespace engine::ui
