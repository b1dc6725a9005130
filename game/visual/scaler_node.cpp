/*
 * Scales its object once at start, after making sure worldScale has been set up.
 */
#include "game/visual/scaler_node.h"

#include "engine/core/scene_object.h"
#include "game/foundation/asset_loader.h"

namespace game {

void ScalerNode::start() {
  if (!AssetLoader::initialized)
    AssetLoader::initialize();
  object().setLocalScale({AssetLoader::worldScale, AssetLoader::worldScale, 1});
}

}  // namespace game
