// GridNode: a grid element at grid coordinates (x, y) that may hold an inner dot, a child
// element drawn inside it; every operation passes its effect on to the inner dot when there is
// one. The scrolling dots (scrolling_dot.h) are grid nodes at (0, 0) without an inner dot.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "game/gameplay/gameplay_enums.h"
#include "game/visual/grid_element.h"

namespace game {

class GridNode : public GridElement {
 public:
  /// Grid coordinates; `position` follows from Dimensions' grid size.
  GridNode(float x, float y);

  float x = 0;
  float y = 0;
  /// Pixels: (gridWidth × x, gridHeight × y).
  engine::Vec2 position;
  /// `position` in world units.
  engine::Vec2 worldPosition;
  /// The element drawn inside this node, or none.
  std::shared_ptr<GridElement> innerDot;

  using GridElement::setScale;
  void setAlpha(float alpha) override;
  /// Both fades run together: this node's alpha from 0 and the inner dot's own fade.
  engine::Sequence getFadeInAction(float duration) override;
  engine::Sequence getFadeOutAction(float duration) override;
  /// The inner dot first, then this node's object.
  void removeFromParent() override;

  /// The tilt of the node's sprite ("_PerspectiveAmount"; 0 draws it flat).
  virtual void setPerspectiveAmount(float p);
  /// Removes the inner dot from the scene and forgets it.
  virtual void removeInnerDot();
  /// Replaces the inner dot and puts the new one's object under this node's; null is ignored.
  virtual void swapInnerDot(std::shared_ptr<GridElement> newInnerDot);
  /// Linear scale of the inner dot to (1, 1, 1) / (0, 0, 1) over `duration` seconds.
  virtual void animateInnerDotScaleUp(float duration);
  virtual void animateInnerDotScaleDown(float duration);
  /// Replaces the inner dot (its object stays where it is) and grows the new one to full size.
  virtual void swapInnerDotWithScaleAnimation(std::shared_ptr<GridElement> newInnerDot,
                                              float duration);
  /// The old inner dot trembles, shrinks and fades (destroyed 0.8 s later); the new one takes
  /// its place at the node's centre with the same tremble, fading in over 0.3 s.
  virtual void swapInnerDotAnimated(std::shared_ptr<GridElement> newInnerDot);
  /// A completed node: grows to (4, 4, 1) over `duration` seconds and calls `closure` when
  /// that ends; fades out (and drifts two outer dot radii for LEFT / RIGHT) in half the time.
  /// The inner dot grows and fades with it. `closure` runs at once when the object is gone.
  virtual void explode(float duration, Direction direction, std::function<void()> closure);

  engine::Vec2 gridPosition() const { return position; }

 protected:
  /// The inner dot's scene object while both the inner dot and its object exist.
  engine::SceneObject* innerObject() const;
};

/// The sideways drift of an explosion in world units: two outer dot radii to the left or the
/// right, nothing for any other direction.
float explosionDrift(Direction direction);

}  // namespace game
