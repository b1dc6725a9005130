#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"

namespace engine::ui {

void RectTransform::awake() {
  laidOutReference_ = anchorReference();
}

RectTransform& RectTransform::of(SceneObject& object) {
  if (auto* rt = object.getComponent<RectTransform>())
    return *rt;
  return object.addComponent<RectTransform>();
}

Rect RectTransform::parentRect() const {
  const SceneObject* parent = object().parent();
  const RectTransform* p = parent ? parent->getComponent<RectTransform>() : nullptr;
  return p ? p->rect() : Rect{};
}

Vec2 RectTransform::size() const {
  const Rect parent = parentRect();
  return {parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchorReference() const {
  const Rect parent = parentRect();
  // The anchor point is where the pivot would sit with a zero anchored position.
  return {parent.x + parent.width * lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
          parent.y + parent.height * lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

void RectTransform::sync() {
  const Vec2 reference = anchorReference();
  if (reference == laidOutReference_)
    return;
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
  sync();
  const Vec3 p = object().localPosition();
  object().setLocalPosition({laidOutReference_.x + v.x, laidOutReference_.y + v.y, p.z});
}

void RectTransform::setAnchorMin(Vec2 v) {
  if (v == anchorMin_)
    return;
  anchorMin_ = v;
  sync();
}

void RectTransform::setAnchorMax(Vec2 v) {
  if (v == anchorMax_)
    return;
  anchorMax_ = v;
  sync();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  sync();
}

void RectTransform::setPivot(Vec2 v) {
  if (v == pivot_)
    return;
  pivot_ = v;
  sync();
}

void RectTransform::setSizeDelta(Vec2 v) {
  sizeDelta_ = v;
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
