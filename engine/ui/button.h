// Button: raises onClick when pressed and released over it. While pressed its target graphic
// is tinted; when not interactable (itself or a CanvasGroup above) it shows the disabled tint
// and ignores the pointer.
#pragma once

#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class Graphic;

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
 public:
  Event<> onClick;

  bool interactable() const { return interactable_; }
  void setInteractable(bool v);
  /// Interactable itself and under no non-interactable CanvasGroup.
  bool isInteractable() const;
  bool pressed() const { return pressed_; }

  /// The graphic that shows the tints; the first graphic on the object when not set.
  Graphic* targetGraphic() const;
  void setTargetGraphic(Graphic* graphic) { target_ = graphic; }

  Color normalTint{1, 1, 1, 1};
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;
  void onPointerClick(const PointerEvent& event) override;

 protected:
  void start() override { applyTint(); }
  void update() override { applyTint(); }

 private:
  void applyTint();
  Ref<Graphic> target_;
  // The object's own first graphic, found again only when its components change (they are
  // never removed while the button lives).
  mutable Graphic* own_ = nullptr;
  mutable std::size_t ownComponents_ = 0;
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine::ui
