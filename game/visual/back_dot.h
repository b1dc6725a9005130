// BackDot: the light of a flick towards the player ("snare"). Completed, it explodes in place.
#pragma once

#include "game/visual/scrolling_dot.h"

namespace game {

class BackDot : public ScrollingDot {
 public:
  explicit BackDot(engine::SceneObject& parent);
};

}  // namespace game
