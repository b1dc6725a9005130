/*
 * Pairs each template name with the function that creates the object; both come from the visual
 * prefabs, and no state is kept here.
 */
#include "game/scenes/player_templates.h"

#include "engine/core/object_templates.h"
#include "game/visual/visual_prefabs.h"

namespace game {

void registerPlayerTemplates(engine::ObjectTemplates& templates) {
  templates.registerTemplate(prefabs::PLAYER_NODE_HIGH, prefabs::createPlayerNodeHigh);
  templates.registerTemplate(prefabs::NOISE_TILE, prefabs::createNoiseTile);
}

}  // namespace game
