/*
 * Initialises the asset loader, then puts the title sprite on the image it finds, or does nothing
 * more without one.
 */
#include "game/tutorial/scene/tutorial_title.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/foundation/asset_loader.h"
#include "game_asset_names.h"

namespace game {

void TutorialTitle::start() {
  AssetLoader::initialize();
  if (auto* image = object().getComponentInChildren<engine::ui::Image>())
    AssetLoader::setSprite(*image, asset_names::sprites::TUTORIAL_TITLE);
}

}  // namespace game
