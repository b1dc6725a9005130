// FrontDot: the light of a forward flick ("kick"), and of a diamond target once
// activateDiamond() has put the diamond above it. Unlike the other kinds it applies its base
// scale twice (the dot and its glow end at baseScale² × the scale given).
#pragma once

#include "game/visual/scrolling_dot.h"

namespace game {

class FrontDot : public ScrollingDot {
 public:
  explicit FrontDot(engine::SceneObject& parent);

  /// The object the dot was made under; the diamond is made there too.
  engine::Ref<engine::SceneObject> parent;
  /// The diamond's scene object, empty until activateDiamond().
  engine::Ref<engine::SceneObject> diamond;
  /// How far above the dot the diamond sits, world units.
  float diamondOffset = 0;

  /// Puts a diamond above the dot (once; nothing when the dot's object is gone).
  void activateDiamond();
  bool isDiamond() const { return _isDiamond; }

  using ScrollingDot::setScale;
  /// The dot and glow at baseScale² × the scale; the diamond at (baseScale × xScale,
  /// 1.5 × baseScale × yScale, 1), never taller than it is wide.
  void setScale(float xScale, float yScale) override;
  /// The diamond diamondOffset above the dot.
  void setPosition(float x, float y) override;
  /// The diamond at 1.75 × alpha (at most 1), so it is opaque while the dot still fades in.
  void setAlpha(float alpha) override;
  /// The diamond tilts half as much as the dot.
  void setPerspectiveAmount(float p) override;
  void removeFromParent() override;
  /// The dot's explosion; the diamond grows to (-6, 4, 1), flipping as it grows, and fades
  /// over 0.75 × `duration`.
  void explode(float duration, Direction direction, std::function<void()> closure) override;

 private:
  bool _isDiamond = false;
};

}  // namespace game
