// The showcase's lights: one dot of each kind (forward, diamond, towards, left, right, up) at a
// fixed row of the ramp, placed in perspective as the scheduler places a row that many beats
// before it reaches the player. Each bar one of them bursts, as when its movement is made, or
// fades, as when it is missed, and comes back a moment later.
#pragma once

#include <array>
#include <memory>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class ScrollingDot;

class ShowcaseDots {
 public:
  enum class Kind { FORWARD, DIAMOND, TOWARDS, LEFT, RIGHT, UP };
  static constexpr int COUNT = 6;

  /// The dots go under `track`; rows run from `insertPositionY` (the top of the ramp) to
  /// `playerPositionY` (the player line), world units.
  ShowcaseDots(engine::SceneObject& track, float insertPositionY, float playerPositionY);
  ~ShowcaseDots();

  /// Bar `bar`: the next dot in turn bursts (`missed` false) or fades (`missed` true).
  void playBar(int bar, bool missed, float beatSeconds);
  /// The dot of `kind`, or nullptr while it is gone.
  ScrollingDot* dot(Kind kind) const { return dots_[static_cast<int>(kind)].get(); }

 private:
  void create(int index);
  void place(int index);

  engine::Ref<engine::SceneObject> track_;
  float insertPositionY_;
  float playerPositionY_;
  std::array<std::shared_ptr<ScrollingDot>, COUNT> dots_;
  // Bumped whenever a dot is replaced, so a late callback never replaces a newer one.
  std::array<int, COUNT> generation_{};
};

}  // namespace game
