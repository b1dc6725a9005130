/*
 * Builds a ScrollingDot from the snare asset and its glow, adding nothing else.
 */
#include "game/visual/back_dot.h"

#include "game_asset_names.h"

namespace game {

BackDot::BackDot(engine::SceneObject& parent)
    : ScrollingDot(parent, asset_names::scroll_elements::SNARE,
                   asset_names::scroll_elements::SNARE_GLOW) {}

}  // namespace game
