/*
 * Gives the exit button its picture and its action. The press goes through changeScene(), which
 * calls returnToMainMenu() after the wait.
 */
#include "game/menus/exit_button.h"

#include "engine/core/app.h"
#include "engine/storage/preference_store.h"
#include "game/foundation/asset_loader.h"
#include "game/gameplay/constants.h"
#include "game/menus/scene_names.h"
#include "game_asset_names.h"

namespace game {

void returnToMainMenu() {
  // Set before the load, so the flag is already in place when the menu scene starts.
  engine::prefs().setInt(Constants::SETTINGS_BACK_FROM_LEVEL, 1);
  engine::app().scenes().loadScene(scene_names::MAIN_MENU);
}

void ExitButton::prepareFace() {
  AssetLoader::initialize();
  if (button.alive())
    AssetLoader::setSprite(*button, asset_names::sprites::BACK_BUTTON);
}

void ExitButton::exitButtonAction() {
  changeScene("Exit Button Action", SoundEffectId::BACK, DELAY, returnToMainMenu);
}

}  // namespace game
