// ScalerNode: scales its scene object to AssetLoader::worldScale when it starts, so artwork
// placed in world units keeps its size on the iOS devices that need a correction.
#pragma once

#include "engine/core/component.h"

namespace game {

class ScalerNode : public engine::Component {
 protected:
  /// Initialises the asset loader if nothing has yet, then sets the local scale to
  /// (worldScale, worldScale, 1).
  void start() override;
};

}  // namespace game
