// TutorialSceneTransition: the tutorial scene's closing fade ends here. The player goes on to
// the first song of the tier the tutorial opens (through "LoadingScene"), or to the main menu.
// Placed beside the fade's Animator; the scene that builds it calls listenTo().
#pragma once

#include "engine/core/component.h"

namespace engine::ui {
class Animator;
}  // namespace engine::ui

namespace game {

class TutorialSceneTransition : public engine::Component {
 public:
  void onFadeComplete();
  /// Calls onFadeComplete() at the end of `animator`'s "fadeOut" (while this component lives).
  void listenTo(engine::ui::Animator& animator);
};

}  // namespace game
