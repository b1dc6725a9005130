/*
 * Scrolls content vertically by changing the y of its anchored position. Drag and wheel input set
 * that position at once; lateUpdate then springs back from an end, lets the content glide or,
 * during a drag, measures the velocity the glide will start from. Drag, wheel and spring all rely
 * on offsetFor, which compares the content's and the viewport's extents in viewport space and
 * returns the move that closes a gap.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

// The resistance of a pull past an end: the further, the harder, never past the view's size.
float rubberDelta(float overStretching, float viewSize) {
  // A pull of 100 in a view of 1000 gives 1 - 1 / 1.055, about 0.052, so the content shows about
  // 52 past the end.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (the classic game-maths smooth damp).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

}  // namespace

void ScrollRect::awake() {
  RectTransform::of(object());
}

RectTransform& ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get())
    return *v;
  return RectTransform::of(object());
}

ScrollRect::Bounds ScrollRect::bounds() const {
  const RectTransform& view = viewport();
  const Rect v = view.rect();
  Bounds b{v.y, v.y + v.height, v.y, v.y + v.height};
  const RectTransform* c = content_.get();
  if (!c)
    return b;
  const Mat4 toView = view.object().worldMatrix().affineInverse() * c->object().worldMatrix();
  const Rect r = c->rect();
  const float y0 = toView.transformPoint({r.x, r.y, 0}).y;
  const float y1 = toView.transformPoint({r.x, r.y + r.height, 0}).y;
  b.contentMin = std::min(y0, y1);
  b.contentMax = std::max(y0, y1);
  // Content shorter than the view behaves as if it filled it, around its pivot.
  const float excess = v.height - (b.contentMax - b.contentMin);
  // Content 400 tall in a view of 1000 with its pivot at the top (1) grows 600 downwards, so it
  // rests at the top.
  if (excess > 0) {
    b.contentMin -= excess * c->pivot().y;
    b.contentMax += excess * (1 - c->pivot().y);
  }
  return b;
}

float ScrollRect::offsetFor(float delta) const {
  const Bounds b = bounds();
  // Negative when the content's bottom would sit above the view's: view bottom 0, content bottom
  // -20 and a delta of 50 give -30, a move down.
  const float minOffset = b.viewMin - (b.contentMin + delta);
  const float maxOffset = b.viewMax - (b.contentMax + delta);
  if (minOffset < -0.001f)
    return minOffset;
  if (maxOffset > 0.001f)
    return maxOffset;
  return 0;
}

float ScrollRect::position() const {
  const RectTransform* c = content_.get();
  return c ? c->anchoredPosition().y : 0;
}

void ScrollRect::setPosition(float y) {
  RectTransform* c = content_.get();
  if (!c || c->anchoredPosition().y == y)
    return;
  c->setAnchoredPosition({c->anchoredPosition().x, y});
  if (onValueChanged.listenerCount() > 0)  // the position costs a layout pass
    onValueChanged.invoke(verticalNormalizedPosition());
}

float ScrollRect::verticalNormalizedPosition() {
  UiSystem::current().layout();
  const Bounds b = bounds();
  const float hidden = (b.contentMax - b.contentMin) - (b.viewMax - b.viewMin);
  if (hidden <= 0)
    return b.viewMin < b.contentMin ? 0.0f : 1.0f;
  return (b.viewMin - b.contentMin) / hidden;
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
  UiSystem::current().layout();
  const Bounds b = bounds();
  const float hidden = (b.contentMax - b.contentMin) - (b.viewMax - b.viewMin);
  // A value of 1 puts the content's bottom the full hidden height below the view's, which lines up
  // the tops; 0 lines up the bottoms.
  const float wantedMin = b.viewMin - std::clamp(value, 0.0f, 1.0f) * std::max(hidden, 0.0f);
  velocity_ = 0;
  setPosition(position() + wantedMin - b.contentMin);
  // Keeps a drag in progress from measuring this jump as finger speed.
  previousPosition_ = position();
}

void ScrollRect::onBeginDrag(const PointerEvent& event) {
  if (!content_.alive())
    return;
  dragging_ = true;
  velocity_ = 0;
  // From the press, so the content follows the finger through the drag threshold too.
  pointerStart_ = viewport().screenToLocal(event.pressPosition).y;
  contentStart_ = position();
}

void ScrollRect::onDrag(const PointerEvent& event) {
  if (!dragging_)
    return;
  const float pointer = viewport().screenToLocal(event.position).y;
  float target = contentStart_ + (pointer - pointerStart_);
  // The offset is the way back to the end: 100 too far up gives -100, which returns the target to
  // the edge. Subtracting the damped value, also negative, then lets part of the pull show.
  const float offset = offsetFor(target - position());
  target += offset;
  if (offset != 0)
    target -= rubberDelta(offset, viewport().rect().height);
  setPosition(target);
}

void ScrollRect::onEndDrag(const PointerEvent&) {
  dragging_ = false;
}

void ScrollRect::onScroll(const PointerEvent& event) {
  const float target = position() - event.scrollDelta * scrollSensitivity;
  setPosition(target + offsetFor(target - position()));
}

void ScrollRect::lateUpdate() {
  if (!content_.alive())
    return;
  const float dt = time().unscaledDeltaTime();
  if (dt <= 0)
    return;
  const float offset = offsetFor(0);
  if (!dragging_ && (offset != 0 || velocity_ != 0)) {
    float y = position();
    if (offset != 0) {
      y = smoothDamp(y, y + offset, velocity_, elasticity, dt);
      if (std::abs(velocity_) < 1)
        velocity_ = 0;
    } else if (inertia) {
      // The power makes the slowdown independent of frame rate: two half-second steps keep 0.135
      // of the velocity, just as one full second does.
      velocity_ *= std::pow(decelerationRate, dt);
      if (std::abs(velocity_) < 1)
        velocity_ = 0;
      y += velocity_ * dt;
    } else {
      velocity_ = 0;
    }
    setPosition(y);
  }
  if (dragging_ && inertia) {
    const float measured = (position() - previousPosition_) / dt;
    // Blends in a sixth of the new measurement at 60 frames per second, which evens out jumps;
    // from 0.1 seconds a frame, the measurement replaces the old value.
    velocity_ = lerp(velocity_, measured, std::min(1.0f, dt * 10));
  }
  previousPosition_ = position();
}

}  // namespace engine::ui
