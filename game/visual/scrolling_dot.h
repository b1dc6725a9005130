// ScrollingDot: one light travelling down the ramp — its sprite and, beneath it, a glow that is
// a sibling under the same parent (so every operation moves, scales and fades it too). The
// scheduler creates one per chart entry (through FrontDot, BackDot, LeftDot, RightDot, UpDot),
// drives its position, scale, alpha and tilt every frame, and retires it with explode(),
// explodeFail() or removeFromParent(). Start at the constructor.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "game/visual/grid_node.h"

namespace game {

class ScrollingDot : public GridNode {
 public:
  /// Builds the dot and its glow under `parent` from the object templates, with the sprites
  /// `textureName` and `glowTextureName` of the scroll-elements atlas when it is loaded (else
  /// the templates' own). The perspective template is used on the high-end tier only.
  ScrollingDot(engine::SceneObject& parent, const std::string& textureName,
               const std::string& glowTextureName);

  /// The id the next dot takes; counts up for the whole run of the app, never reset.
  static inline int nextNodeId = 0;

  /// The glow's scene object.
  engine::Ref<engine::SceneObject> glow;
  /// True on the high-end tier: only then does the scheduler tilt the dot every frame.
  bool usePerspectiveShader = false;
  /// The artwork's scale factor × 1.15 once built (1 before).
  float baseScale = 1;
  int id = 0;

  using GridNode::setScale;
  /// The dot and its glow, each at local scale (baseScale × xScale, baseScale × yScale, 1).
  void setScale(float xScale, float yScale) override;
  /// The dot and its glow at (x, y), each keeping its own local z.
  void setPosition(float x, float y) override;
  /// The dot (and inner dot), then the glow.
  void setAlpha(float alpha) override;
  /// The dot, then the glow.
  void removeFromParent() override;
  /// A completed movement: the dot grows to (5, 5, 1) over `duration` seconds and then calls
  /// `closure`; it fades out over duration / 1.5 and, for LEFT / RIGHT, drifts two outer dot
  /// radii in duration × 0.5. The glow grows and fades with it in place. `closure` runs at
  /// once when the dot's object is gone.
  void explode(float duration, Direction direction, std::function<void()> closure) override;

  int getId() const { return id; }
  /// The whole colour, alpha included, of the dot and of its glow.
  void setOverlayColor(engine::Color color);
  /// A missed movement: the dot and its glow fade out over duration / 1.5 and stay in the scene
  /// for the scheduler to remove; `closure` is called only when the dot's object is already
  /// gone (at once).
  void explodeFail(float duration, std::function<void()> closure);

 protected:
  /// The glow's sprite renderer while the glow exists.
  engine::SpriteRenderer* glowSprite() const { return spriteOf(glow); }
  /// Sets "_AtlasPosition" on `renderer` to its sprite's rectangle in texture pixels, so the
  /// perspective shader works on that sprite only.
  static void setAtlasPosition(engine::SpriteRenderer& renderer);
};

}  // namespace game
