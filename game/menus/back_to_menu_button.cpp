/*
 * Supplies the button-specific parts of the shared scene-change sequence: the asset loader is
 * readied at start, and a press ends in returnToMainMenu().
 */
#include "game/menus/back_to_menu_button.h"

#include "game/foundation/asset_loader.h"
#include "game/menus/exit_button.h"

namespace game {

void BackToMenuButton::prepareFace() {
  AssetLoader::initialize();
}

void BackToMenuButton::backToMenuButtonAction() {
  changeScene("Back To Menu Button Action", SoundEffectId::BACK, DELAY, returnToMainMenu);
}

}  // namespace game
