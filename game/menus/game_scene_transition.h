// GameSceneTransition: the game scene's closing fade ends here and the game moves on to
// "AdScene". Placed beside the fade's Animator; the scene that builds it calls listenTo().
#pragma once

#include "engine/core/component.h"

namespace engine::ui {
class Animator;
}  // namespace engine::ui

namespace game {

class GameSceneTransition : public engine::Component {
 public:
  /// Loads "AdScene".
  void onFadeComplete();
  /// Calls onFadeComplete() at the end of `animator`'s "fadeOut" (while this component lives).
  void listenTo(engine::ui::Animator& animator);
};

}  // namespace game
