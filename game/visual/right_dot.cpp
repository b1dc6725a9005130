/*
 * Passes the right flick's sprite and glow names to ScrollingDot, which does the rest.
 */
#include "game/visual/right_dot.h"

#include "game_asset_names.h"

namespace game {

RightDot::RightDot(engine::SceneObject& parent)
    : ScrollingDot(parent, asset_names::scroll_elements::RIGHT,
                   asset_names::scroll_elements::RIGHT_GLOW) {}

}  // namespace game
