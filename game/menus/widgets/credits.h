// Credits: the credits panel, which closes itself. A tap fades it out (animator trigger
// "fadeOut"); the end of that fade calls onFadeComplete(), which destroys the panel.
#pragma once

#include <memory>

#include "engine/core/component.h"

namespace engine::ui {
struct AnimatorController;
}  // namespace engine::ui

namespace game {

class Credits : public engine::Component {
 public:
  /// Fades the panel out: trigger "fadeOut" on the animator of its own object. With no
  /// animator there is nothing to wait for: the panel goes at once (logged).
  void onClick();
  /// Called by the end of the fade: destroys the panel's object.
  void onFadeComplete();

 protected:
  /// Wires the panel: a Button on its object calls onClick(); the animator there (given
  /// creditsAnimatorController() when it has none) calls onFadeComplete(); a CanvasGroup is
  /// added when missing so the fade takes the whole panel.
  void start() override;
};

/// "fadeOut": the panel's alpha 1 → 0 over CREDITS_FADE_OUT_SECONDS (out-quad), then
/// onFadeComplete.
std::shared_ptr<const engine::ui::AnimatorController> creditsAnimatorController();

inline constexpr float CREDITS_FADE_OUT_SECONDS = 0.3f;

}  // namespace game
