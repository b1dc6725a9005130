// EventSystem: turns the frame's pointer input into UI events. The mouse's button 0 and every
// touch (in the order the frame delivered them) press, move and release; a press goes to the
// front-most element under it that handles presses, a drag starts after DRAG_THRESHOLD pixels
// and goes to the nearest element that handles drags (a scroll view around a button takes the
// drag, and the button then does not click), and a click needs the release over the element
// that was pressed. The UI runs one per App; see UiSystem.
#pragma once

#include <map>

#include "engine/core/input_events.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer.h"
#include "engine/ui/raycaster.h"

namespace engine {
class Input;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class EventSystem {
 public:
  /// Pixels a pointer travels before a press becomes a drag.
  static constexpr float DRAG_THRESHOLD = 10;

  /// Handles the mouse events, then the touches, of this frame.
  void process(const Input& input);

  void press(int pointerId, Vec2 position);
  void move(int pointerId, Vec2 position);
  /// `cancelled` releases without a click (a touch the system took away).
  void release(int pointerId, Vec2 position, bool cancelled = false);
  void scroll(Vec2 position, float delta);

  /// True while any pointer is pressed.
  bool anyPressed() const { return !pointers_.empty(); }

 private:
  struct Pointer {
    Vec2 position;
    Vec2 pressPosition;
    Ref<SceneObject> pressed;  // the element whose PointerDownHandler took the press
    Ref<SceneObject> clickable;
    Ref<SceneObject> draggable;
    bool dragging = false;
    bool eligibleForClick = true;
  };
  PointerEvent eventFor(int id, const Pointer& p, Vec2 delta) const;
  SceneObject* frontHit(Vec2 position) const;

  Raycaster raycaster_;
  std::map<int, Pointer> pointers_;
};

}  // namespace engine::ui
