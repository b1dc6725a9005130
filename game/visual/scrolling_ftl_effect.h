// ScrollingFTLEffect: the speed streaks of an upward move, a particle burst seen by its own
// camera that speeds up, stretches, and eases off when the background slows down again.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class ScrollingFTLEffect final : public engine::Component {
 public:
  /// Scene wiring: the object of the camera that sees the streaks, and the object of the
  /// particle system (which is the effect and its renderer in one).
  engine::Ref<engine::SceneObject> particlesCamera;
  engine::Ref<engine::SceneObject> particlesSystem;

  /// Plays the streaks for `seconds`; `seconds` × 0.7 in, `closure` runs (it slows the
  /// background down) and the streaks ease off. Without its particle objects nothing happens
  /// and `closure` is never called.
  void runFTLEffect(float seconds, std::function<void()> closure);
};

}  // namespace game
