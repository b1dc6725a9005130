/*
 * Draws a grid cell's node together with an optional inner dot, which is an element with a scene
 * object of its own. Alpha, fades, removal and explosion act on both, and innerObject() tells
 * whether there is a live inner object to act on. The swap methods differ in how the old dot
 * leaves and in what they do with the new one. Scene objects belong to the scene, so dropping the
 * innerDot pointer does not by itself destroy what is on screen.
 */
#include "game/visual/grid_node.h"

#include <utility>

#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/coroutine_utils.h"
#include "game/visual/dimensions.h"

namespace game {

namespace {

/// The tremble of an inner dot being swapped: r × r, 0.15 s, without fading.
engine::ShakeDef swapShake() {
  // An inner radius of 8 pixels gives 8 × 1.15 = 9.2 pixels, or 0.092 world units.
  const float r = Dimensions::pixelToWorldCoordinates(Dimensions::dotInnerRadius() * 1.15f);
  return {.strength = {r, r, 0},
          .duration = 0.15f,
          .vibrato = 20,
          .randomness = 20,
          .snapping = false,
          .fadeOut = false};
}

}  // namespace

float explosionDrift(Direction direction) {
  // Twice the dot's outer radius: 94 pixels give 188, so LEFT is -1.88 world units and RIGHT 1.88.
  // The other directions give 0, which explode() takes as no move at all.
  const float drift = 2 * Dimensions::pixelToWorldCoordinates(Dimensions::dotOuterRadius());
  switch (direction) {
    case Direction::LEFT:
      return -drift;
    case Direction::RIGHT:
      return drift;
    case Direction::UP:
    case Direction::DOWN:
    case Direction::NONE:
      break;
  }
  return 0;
}

// The cell sizes are read once, here, so the asset folders must be chosen before a node is made.
// With cells of 404 pixels, grid place (2, 1) becomes (808, 404) pixels and (8.08, 4.04) world
// units. worldPosition is computed from position, so position must be declared before it in the
// class.
GridNode::GridNode(float gridX, float gridY)
    : x(gridX),
      y(gridY),
      position{Dimensions::gridWidth() * gridX, Dimensions::gridHeight() * gridY},
      worldPosition{Dimensions::pixelToWorldCoordinates(position.x),
                    Dimensions::pixelToWorldCoordinates(position.y)} {}

engine::SceneObject* GridNode::innerObject() const {
  return innerDot ? innerDot->sceneObject.get() : nullptr;
}

void GridNode::setAlpha(float alpha) {
  GridElement::setAlpha(alpha);
  if (innerDot)
    innerDot->setAlpha(alpha);
}

engine::Sequence GridNode::getFadeInAction(float duration) {
  engine::SpriteRenderer* s = sprite();
  if (!s)
    return {};
  s->setAlpha(0);
  engine::Sequence fade =
      engine::tween::sequence().setTarget(*sceneObject).insert(0, engine::fadeTo(*s, 1, duration));
  if (innerDot) {
    // The inner fade is inserted at 0 to run alongside the node's own. An empty sequence, from an
    // inner dot whose object or renderer is gone, is left out.
    if (const engine::Sequence inner = innerDot->getFadeInAction(duration); inner.isActive())
      fade.insert(0, inner);
  }
  return fade;
}

engine::Sequence GridNode::getFadeOutAction(float duration) {
  engine::SpriteRenderer* s = sprite();
  if (!s)
    return {};
  engine::Sequence fade =
      engine::tween::sequence().setTarget(*sceneObject).insert(0, engine::fadeTo(*s, 0, duration));
  if (innerObject())
    fade.insert(0, innerDot->getFadeOutAction(duration));
  return fade;
}

void GridNode::removeFromParent() {
  // Unlike removeInnerDot(), this keeps the innerDot pointer; only the scene objects are
  // destroyed.
  if (innerDot)
    innerDot->removeFromParent();
  GridElement::removeFromParent();
}

void GridNode::setPerspectiveAmount(float p) {
  if (engine::SpriteRenderer* s = sprite())
    s->setMaterialFloat("_PerspectiveAmount", p);
}

void GridNode::removeInnerDot() {
  if (innerDot)
    innerDot->removeFromParent();
  innerDot.reset();
}

void GridNode::swapInnerDot(std::shared_ptr<GridElement> newInnerDot) {
  // A null dot changes nothing here, so the old one stays. Use removeInnerDot() to empty the node.
  if (!newInnerDot)
    return;
  removeInnerDot();
  innerDot = std::move(newInnerDot);
  engine::SceneObject* node = sceneObject.get();
  if (engine::SceneObject* inner = innerObject(); inner && node)
    inner->setParent(node, false);
}

void GridNode::animateInnerDotScaleUp(float duration) {
  if (engine::SceneObject* inner = innerObject())
    engine::tween::localScale(*inner, {1, 1, 1}, duration).setEase(engine::Ease::LINEAR);
}

void GridNode::animateInnerDotScaleDown(float duration) {
  if (engine::SceneObject* inner = innerObject())
    engine::tween::localScale(*inner, {0, 0, 1}, duration).setEase(engine::Ease::LINEAR);
}

void GridNode::swapInnerDotWithScaleAnimation(std::shared_ptr<GridElement> newInnerDot,
                                              float duration) {
  if (!newInnerDot)
    return;
  removeInnerDot();
  // Stored before the animation starts, because animateInnerDotScaleUp() acts on whatever innerDot
  // holds. The new dot's parent and starting scale are left as the caller set them.
  innerDot = std::move(newInnerDot);
  animateInnerDotScaleUp(duration);
}

void GridNode::swapInnerDotAnimated(std::shared_ptr<GridElement> newInnerDot) {
  // The old dot trembles for 0.15 s while it shrinks and fades over 0.3 s, and is handed to
  // DelayDestroy only when all of that is over. This happens even if the new dot is null, which
  // leaves the node empty.
  if (engine::SceneObject* old = innerObject()) {
    engine::Sequence leave = engine::tween::sequence().setTarget(*old).insert(
        0, engine::tween::shakeLocalPosition(*old, swapShake()));
    leave.insert(0, engine::tween::localScale(*old, {0.25f, 0.25f, 1}, 0.3f));
    if (engine::SpriteRenderer* oldSprite = spriteOf(innerDot->sceneObject))
      leave.insert(0, engine::fadeTo(*oldSprite, 0, 0.3f));
    leave.onComplete([o = old] { CoroutineUtils::DelayDestroy(*o); });
  }
  // The old dot is on its way out: it is no longer this node's, whatever comes in.
  innerDot.reset();
  engine::SceneObject* node = sceneObject.get();
  // The raw pointer is taken before newInnerDot is moved from, and is used after that. A new dot
  // without a live object is not taken in.
  engine::SceneObject* inner = newInnerDot ? newInnerDot->sceneObject.get() : nullptr;
  if (!inner)
    return;
  // Made invisible before it joins the node, so that it does not show before its fade begins.
  newInnerDot->setAlpha(0);
  innerDot = std::move(newInnerDot);
  if (node)
    inner->setParent(node, false);
  // Centred before the shake starts, so that the tremble is around the node's middle.
  inner->setLocalPosition({0, 0, 0});
  engine::Sequence arrive = engine::tween::sequence().setTarget(*inner).insert(
      0, engine::tween::shakeLocalPosition(*inner, swapShake()));
  if (engine::SpriteRenderer* innerSprite = spriteOf(innerDot->sceneObject))
    arrive.insert(0, engine::fadeTo(*innerSprite, 1, 0.3f));
}

void GridNode::explode(float duration, Direction direction, std::function<void()> closure) {
  engine::SceneObject* o = sceneObject.get();
  engine::SpriteRenderer* s = sprite();
  // With nothing left to animate, the closure runs at once, so a caller waiting for it still goes
  // on.
  if (!o) {
    if (closure)
      closure();
    return;
  }
  // Only this tween carries the closure, as it lasts the full time. With a `duration` of 0.6 the
  // fade and the drift end at 0.3 s and the closure runs at 0.6 s.
  engine::tween::localScale(*o, {4, 4, 1}, duration).onComplete([closure = std::move(closure)] {
    if (closure)
      closure();
  });
  if (s)
    engine::fadeTo(*s, 0, duration * 0.5f);
  // Relative, so the drift is added to the node's present place. An inner dot parented to the node
  // moves along and needs no drift of its own.
  if (const float drift = explosionDrift(direction); drift != 0)
    engine::tween::localMove(*o, {drift, 0, 0}, duration * 0.5f).setRelative();
  if (engine::SceneObject* inner = innerObject()) {
    // Under the node both scales multiply, so an inner dot that is its child ends at 4 × 4 = 16 in
    // the node's parent's space.
    engine::tween::localScale(*inner, {4, 4, 1}, duration);
    if (engine::SpriteRenderer* innerSprite = spriteOf(innerDot->sceneObject))
      engine::fadeTo(*innerSprite, 0, duration * 0.5f);
  }
}

}  // namespace game
