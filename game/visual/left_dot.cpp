/*
 * Passes the LEFT asset name and its glow to ScrollingDot, adding no behaviour.
 */
#include "game/visual/left_dot.h"

#include "game_asset_names.h"

namespace game {

LeftDot::LeftDot(engine::SceneObject& parent)
    : ScrollingDot(parent, asset_names::scroll_elements::LEFT,
                   asset_names::scroll_elements::LEFT_GLOW) {}

}  // namespace game
