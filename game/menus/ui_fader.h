// UIFader: fades a canvas group in or out over a few seconds, for scenes that show or hide a
// panel softly. The alpha follows the frame clock linearly and lands exactly on its end value.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine::ui {
class CanvasGroup;
}  // namespace engine::ui

namespace game {

class UIFader : public engine::Component {
 public:
  /// The group whose alpha is animated; nothing happens while it is unset or gone.
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;

  /// Alpha 0 → 1 over `duration` seconds of the scaled frame clock (0 or less: at once).
  void FadeIn(float duration);
  /// Alpha 1 → 0 the same way.
  void FadeOut(float duration);

 private:
  void fade(float from, float to, float duration);
  engine::Routine fadeRoutine(float from, float to, float duration);

  engine::RoutineHandle running_;
};

}  // namespace game
