/*
 * Works out a UI element's rectangle from its anchors, pivot and size, and converts between that
 * rectangle and the screen. Each element remembers the anchor point it was last placed against,
 * and syncIn shifts its local position by however far that point has moved since. Setters that can
 * move the anchor point mark the cached rectangle stale and then sync, while reads go through
 * rectIn, which recalculates only when needed.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"

namespace engine::ui {

void RectTransform::awake() {
  // Records the starting anchor point without moving the object, so the first sync shifts it only
  // by later changes.
  laidOutReference_ = anchorReference(parentRect());
}

RectTransform& RectTransform::of(SceneObject& object) {
  if (auto* rt = object.getComponent<RectTransform>())
    return *rt;
  return object.addComponent<RectTransform>();
}

const RectTransform* RectTransform::parentTransform() const {
  const SceneObject* parent = object().parent();
  // Components are only ever added while the object lives, so an unchanged count under the
  // same living parent means the same RectTransform (or still none).
  if (parent != parentObject_ || (parent && (parent->liveness() != parentLife_ ||
                                             parent->components().size() != parentComponents_))) {
    // Holding the liveness pointer keeps its address from being reused, so a new parent at a dead
    // one's address is still noticed.
    parentObject_ = parent;
    parentLife_ = parent ? parent->liveness() : nullptr;
    parentComponents_ = parent ? parent->components().size() : 0;
    parent_ = parent ? parent->getComponent<RectTransform>() : nullptr;
  }
  return parent_;
}

Rect RectTransform::parentRect() const {
  const RectTransform* p = parentTransform();
  return p ? p->rect() : Rect{};
}

const Rect& RectTransform::rectIn(const Rect& parent) const {
  if (rectValid_ && parent == rectParent_)
    return rect_;
  // With anchors 0 and 1 in a parent 1000 wide, a size delta of -200 gives a width of 800; a
  // centred pivot then puts the left edge at -400.
  const Vec2 s{parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
               parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  rect_ = {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
  rectParent_ = parent;
  rectValid_ = true;
  return rect_;
}

Vec2 RectTransform::size() const {
  const Rect r = rect();
  return {r.width, r.height};
}

Vec2 RectTransform::anchorReference(const Rect& parent) const {
  // The anchor point is where the pivot would sit with a zero anchored position.
  return {parent.x + parent.width * lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
          parent.y + parent.height * lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

void RectTransform::sync() {
  syncIn(parentRect());
}

void RectTransform::syncIn(const Rect& parent) {
  const Vec2 reference = anchorReference(parent);
  if (reference == laidOutReference_)
    return;
  // Adding the difference, rather than setting a position, preserves whatever offset a tween or
  // setter gave the object, along with its z.
  Vec3 p = object().localPosition();
  p.x += reference.x - laidOutReference_.x;
  p.y += reference.y - laidOutReference_.y;
  object().setLocalPosition(p);
  laidOutReference_ = reference;
}

Vec2 RectTransform::anchoredPosition() const {
  return object().localPosition().xy() - laidOutReference_;
}

void RectTransform::setAnchoredPosition(Vec2 v) {
  // Without this the element would be placed against an outdated anchor point until the next sync.
  sync();
  const Vec3 p = object().localPosition();
  object().setLocalPosition({laidOutReference_.x + v.x, laidOutReference_.y + v.y, p.z});
}

void RectTransform::setAnchorMin(Vec2 v) {
  setAnchors(v, anchorMax_);
}

void RectTransform::setAnchorMax(Vec2 v) {
  setAnchors(anchorMin_, v);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  if (min == anchorMin_ && max == anchorMax_)
    return;
  anchorMin_ = min;
  anchorMax_ = max;
  changed();
  sync();
}

void RectTransform::setPivot(Vec2 v) {
  if (v == pivot_)
    return;
  pivot_ = v;
  changed();
  sync();
}

void RectTransform::setSizeDelta(Vec2 v) {
  if (v == sizeDelta_)
    return;
  sizeDelta_ = v;
  // No sync is needed: the anchor point does not depend on the element's own size.
  changed();
}

void RectTransform::setSize(Vec2 s) {
  const Rect parent = parentRect();
  setSizeDelta({s.x - parent.width * (anchorMax_.x - anchorMin_.x),
                s.y - parent.height * (anchorMax_.y - anchorMin_.y)});
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
  const Rect r = rect();
  const Mat4 m = object().worldMatrix();
  auto at = [&](float x, float y) { return m.transformPoint({x, y, 0}).xy(); };
  return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height),
          at(r.x + r.width, r.y)};
}

Vec2 RectTransform::screenToLocal(Vec2 screenPoint) const {
  return object()
      .worldMatrix()
      .affineInverse()
      .transformPoint({screenPoint.x, screenPoint.y, 0})
      .xy();
}

bool RectTransform::containsScreenPoint(Vec2 screenPoint) const {
  return rect().contains(screenToLocal(screenPoint));
}

}  // namespace engine::ui
