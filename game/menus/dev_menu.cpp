/*
 * Starts a song or a tutorial directly. Both entry points record the choice where the next scene
 * can find it, then load that scene, so the write has to come before the load.
 */
#include "game/menus/dev_menu.h"

#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "game/gameplay/constants.h"
#include "game/menus/scene_names.h"
#include "game/progress/current_level.h"

namespace game {

void DevMenu::playSong(std::string_view songId) {
  engine::log("DevMenu: playing the song " + std::string(songId));
  // Stores an owned copy, so the caller's view need not outlive this call.
  CurrentLevel::songId = std::string(songId);
  engine::app().scenes().loadScene(scene_names::LOADING_SCENE);
}

void DevMenu::playTutorial(std::string_view tutorialId) {
  engine::log("DevMenu: playing the tutorial " + std::string(tutorialId));
  engine::prefs().setString(Constants::SETTINGS_CURRENT_TUTORIAL_MOTION_CONTROL, tutorialId);
  engine::app().scenes().loadScene(scene_names::TUTORIAL_SCENE);
}

}  // namespace game
