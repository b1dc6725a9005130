// RightDot: the light of a flick to the right ("right"). Completed, it explodes drifting right.
#pragma once

#include "game/visual/scrolling_dot.h"

namespace game {

class RightDot : public ScrollingDot {
 public:
  explicit RightDot(engine::SceneObject& parent);
};

}  // namespace game
