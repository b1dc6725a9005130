/*
 * Connects the end of the scene's fade to the next scene load. The scene passes its animator to
 * listenTo(), and the registered listener calls onFadeComplete().
 */
#include "game/menus/game_scene_transition.h"

#include "engine/core/app.h"
#include "engine/core/ref.h"
#include "engine/ui/animator.h"
#include "game/menus/scene_fade.h"
#include "game/menus/scene_names.h"

namespace game {

void GameSceneTransition::onFadeComplete() {
  engine::app().scenes().loadScene(scene_names::AD_SCENE);
}

void GameSceneTransition::listenTo(engine::ui::Animator& animator) {
  // The listener holds a checked reference, since the animator may outlast this component.
  const engine::Ref<GameSceneTransition> self(this);
  animator.addEventListener(scene_fade::ON_FADE_COMPLETE, [self] {
    if (self.alive())
      self->onFadeComplete();
  });
}

}  // namespace game
