// LeftDot: the light of a flick to the left ("left"). Completed, it explodes drifting left.
#pragma once

#include "game/visual/scrolling_dot.h"

namespace game {

class LeftDot : public ScrollingDot {
 public:
  explicit LeftDot(engine::SceneObject& parent);
};

}  // namespace game
