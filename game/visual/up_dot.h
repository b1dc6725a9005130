// UpDot: the light of a sharp upward move ("up"). Completed, it holds and trembles for two
// thirds of its explosion's time and then bursts (explode(duration, closure)).
#pragma once

#include <functional>

#include "game/visual/scrolling_dot.h"

namespace game {

class UpDot : public ScrollingDot {
 public:
  explicit UpDot(engine::SceneObject& parent);

  using ScrollingDot::explode;
  /// With d = `duration` seconds: the dot and glow grow to (2.5, 2.5, 1) in d / 10; the dot
  /// trembles sideways until 2d/3, then dot and glow fade out and grow to (5, 5, 1) in d / 4;
  /// `closure` runs at 11d/12, or at once when the dot's object is gone.
  void explode(float duration, std::function<void()> closure);
};

}  // namespace game
