/*
 * Picks the scene that follows a tutorial. listenTo() ties onFadeComplete() to the end of the
 * fade; that method turns the stored tutorial id into a tier and passes the tier's first song on
 * through CurrentLevel.
 */
#include "game/tutorial/scene/tutorial_scene_transition.h"

#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/animator.h"
#include "game/gameplay/constants.h"
#include "game/menus/scene_fade.h"
#include "game/menus/scene_names.h"
#include "game/progress/current_level.h"
#include "game/songs/songs.h"

namespace game {

void TutorialSceneTransition::onFadeComplete() {
  const std::string id =
      engine::prefs().getString(Constants::SETTINGS_LAST_TUTORIAL_ID_COMPELTED, "");
  // The lookups below need a loaded catalogue.
  Songs::initializeSynchronously();
  const SongTier* tier =
      id.empty() ? nullptr : Songs::getTierWithId(Songs::getTierIdForTutorialId(id));
  // Covers an empty id, an unknown tutorial and a tier without songs; past this point front() is
  // valid.
  if (!tier || tier->songIds.empty()) {
    engine::app().scenes().loadScene(scene_names::MAIN_MENU);
    return;
  }
  const std::string& song = tier->songIds.front();
  engine::log("Transitionning to song: " + song);
  // Past the first tutorial, a player who has learnt a movement may be asked for a review.
  if (id != "poum")
    engine::prefs().setInt(Constants::SETTINGS_SHOULD_PROMPT_FOR_REVIEW, 1);
  CurrentLevel::songId = song;
  engine::app().scenes().loadScene(scene_names::LOADING_SCENE);
}

void TutorialSceneTransition::listenTo(engine::ui::Animator& animator) {
  // The animator may keep the callback longer than this component exists, hence the alive() check.
  const engine::Ref<TutorialSceneTransition> self(this);
  animator.addEventListener(scene_fade::ON_FADE_COMPLETE, [self] {
    if (self.alive())
      self->onFadeComplete();
  });
}

}  // namespace game
