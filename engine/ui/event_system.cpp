/*
 * Keeps one record per pressed pointer from press() to release() and turns positions into handler
 * calls. press() picks the receivers of the press, the click and the drag once, move() decides
 * when the press becomes a drag, and release() ends both and may add a click. Receivers are held
 * as Ref and checked before each call, since a handler may destroy objects between events.
 */
#include "engine/ui/event_system.h"

#include "engine/core/input.h"
#include "engine/core/scene_object.h"

namespace engine::ui {

namespace {

// The nearest object from `object` upwards (itself included) with an enabled component that
// handles H; its first such component goes to `handler`.
template <class H>
SceneObject* findHandler(SceneObject* object, H** handler = nullptr) {
  for (SceneObject* o = object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* h = dynamic_cast<H*>(c.get());
      // A disabled handler is passed over, so the search goes on to the next component and then to
      // the parent.
      if (h && c->alive() && c->isActiveAndEnabled()) {
        if (handler)
          *handler = h;
        return o;
      }
    }
  }
  return nullptr;
}

// findHandler() may climb to a parent when the target's own handler has been disabled meanwhile;
// comparing the result with the target keeps the call from reaching that parent.
template <class H, class Call>
void send(const Ref<SceneObject>& target, Call call) {
  H* handler = nullptr;
  if (target.alive() && findHandler<H>(target.get(), &handler) == target.get())
    call(*handler);
}

}  // namespace

void EventSystem::process(const Input& input) {
  for (const MouseEvent& m : input.mouseEvents()) {
    const bool left = m.button == MouseButton::LEFT;
    switch (m.kind) {
      case MouseEvent::Kind::DOWN:
        if (left)
          press(PointerEvent::MOUSE_POINTER, m.position);
        break;
      case MouseEvent::Kind::MOVE:
        move(PointerEvent::MOUSE_POINTER, m.position);
        break;
      case MouseEvent::Kind::UP:
        if (left)
          release(PointerEvent::MOUSE_POINTER, m.position);
        break;
      case MouseEvent::Kind::WHEEL:
        scroll(m.position, m.wheel);
        break;
    }
  }
  for (const Touch& t : input.touches()) {
    switch (t.phase) {
      case TouchPhase::BEGAN:
        press(t.fingerId, t.position);
        break;
      case TouchPhase::MOVED:
        move(t.fingerId, t.position);
        break;
      case TouchPhase::STATIONARY:
        break;
      case TouchPhase::ENDED:
        release(t.fingerId, t.position);
        break;
      case TouchPhase::CANCELED:
        release(t.fingerId, t.position, true);
        break;
    }
  }
}

SceneObject* EventSystem::frontHit(Vec2 position) const {
  const auto hits = raycaster_.raycastAll(position);
  return hits.empty() ? nullptr : hits.front().object;
}

PointerEvent EventSystem::eventFor(int id, const Pointer& p, Vec2 delta) const {
  PointerEvent e;
  e.pointerId = id;
  e.position = p.position;
  e.pressPosition = p.pressPosition;
  e.delta = delta;
  return e;
}

void EventSystem::press(int id, Vec2 position) {
  if (pointers_.count(id))
    release(id, position, true);  // a press we never saw end
  Pointer p;
  p.position = p.pressPosition = position;
  SceneObject* hit = frontHit(position);
  // The three searches start at the same hit but may end at different objects: with a button
  // inside a scroll view, the first two can find the button and the third the scroll view.
  p.pressed = findHandler<PointerDownHandler>(hit);
  p.clickable = findHandler<PointerClickHandler>(hit);
  p.draggable = findHandler<DragHandler>(hit);
  // Recorded before the handler runs, so anyPressed() is already true inside it.
  pointers_[id] = p;
  const PointerEvent e = eventFor(id, p, {});
  send<PointerDownHandler>(p.pressed, [&](PointerDownHandler& h) { h.onPointerDown(e); });
}

void EventSystem::move(int id, Vec2 position) {
  auto it = pointers_.find(id);
  // A mouse moving with no button held has no record, and its moves end here.
  if (it == pointers_.end())
    return;
  Pointer& p = it->second;
  // Must be taken before the stored position is overwritten.
  const Vec2 delta = position - p.position;
  p.position = position;
  // Measured in a straight line from the press, not along the path: a press at (100, 100) moved to
  // (106, 108) has travelled exactly 10 and starts the drag.
  if (!p.dragging && p.draggable.alive() &&
      (position - p.pressPosition).length() >= DRAG_THRESHOLD) {
    p.dragging = true;
    // A drag taken by an element around the pressed one ends the press without a click.
    if (!(p.clickable == p.draggable))
      p.eligibleForClick = false;
    // The pressed element gets its release now, and the reset keeps release() from sending it a
    // second one.
    if (!(p.pressed == p.draggable)) {
      const PointerEvent up = eventFor(id, p, {});
      send<PointerUpHandler>(p.pressed, [&](PointerUpHandler& h) { h.onPointerUp(up); });
      p.pressed.reset();
    }
    // The begin event carries the whole travel since the press, while the onDrag that follows in
    // the same call carries just the last step.
    const PointerEvent begin = eventFor(id, p, position - p.pressPosition);
    send<DragHandler>(p.draggable, [&](DragHandler& h) { h.onBeginDrag(begin); });
  }
  if (p.dragging && delta != Vec2{}) {
    const PointerEvent e = eventFor(id, p, delta);
    send<DragHandler>(p.draggable, [&](DragHandler& h) { h.onDrag(e); });
  }
}

void EventSystem::release(int id, Vec2 position, bool cancelled) {
  if (!pointers_.count(id))
    return;
  // Lets a release at a new position deliver its last drag step, or cross the threshold and so
  // rule out a click on another element.
  move(id, position);
  // Copied and erased before the handlers run, so they find this pointer already released.
  const Pointer p = pointers_[id];
  pointers_.erase(id);
  const PointerEvent e = eventFor(id, p, {});
  send<PointerUpHandler>(p.pressed, [&](PointerUpHandler& h) { h.onPointerUp(e); });
  // The release position is hit-tested again and must lead to the same click receiver; landing on
  // one of its children counts, because the search climbs. An element that takes both drag and
  // click stays eligible after being dragged.
  if (!cancelled && p.eligibleForClick && p.clickable.alive() &&
      findHandler<PointerClickHandler>(frontHit(position)) == p.clickable.get())
    send<PointerClickHandler>(p.clickable, [&](PointerClickHandler& h) { h.onPointerClick(e); });
  // Sent for a cancelled release too, so that a drag begun is also ended.
  if (p.dragging)
    send<DragHandler>(p.draggable, [&](DragHandler& h) { h.onEndDrag(e); });
}

void EventSystem::scroll(Vec2 position, float delta) {
  PointerEvent e;
  e.pointerId = PointerEvent::MOUSE_POINTER;
  e.position = e.pressPosition = position;
  e.scrollDelta = delta;
  send<ScrollHandler>(Ref<SceneObject>(findHandler<ScrollHandler>(frontHit(position))),
                      [&](ScrollHandler& h) { h.onScroll(e); });
}

}  // namespace engine::ui
