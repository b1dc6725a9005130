/*
 * Dresses the retry button and sends its press through the shared scene-change sequence. Nothing
 * is written before the load, because the loading scene works from the song already selected.
 */
#include "game/menus/retry_button.h"

#include "engine/core/app.h"
#include "game/foundation/asset_loader.h"
#include "game/menus/scene_names.h"
#include "game_asset_names.h"

namespace game {

void RetryButton::prepareFace() {
  AssetLoader::initialize();
  if (button.alive())
    AssetLoader::setSprite(*button, asset_names::sprites::BLUE_BUTTON);
}

void RetryButton::retryButtonAction() {
  changeScene("Retry Button Action", SoundEffectId::CLICK_CONFIRM, DELAY,
              [] { engine::app().scenes().loadScene(scene_names::LOADING_SCENE); });
}

}  // namespace game
