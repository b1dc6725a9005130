// What the event system tells UI components about a pointer (the mouse's button 0 or one
// finger). A component takes part by deriving from the handler interfaces it needs.
#pragma once

#include "engine/core/math.h"

namespace engine::ui {

struct PointerEvent {
  int pointerId = 0;      ///< the touch's finger id; MOUSE_POINTER for the mouse
  Vec2 position;          ///< screen pixels, origin bottom-left
  Vec2 pressPosition;     ///< where the press began
  Vec2 delta;             ///< movement since the previous event of this pointer
  float scrollDelta = 0;  ///< wheel steps (scroll events only)
  static constexpr int MOUSE_POINTER = -1;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent& event) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  /// Sent to the element that received the press, wherever the pointer is released.
  virtual void onPointerUp(const PointerEvent& event) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  /// Press and release on the same element, without a drag in between.
  virtual void onPointerClick(const PointerEvent& event) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onBeginDrag(const PointerEvent& event) = 0;
  virtual void onDrag(const PointerEvent& event) = 0;
  virtual void onEndDrag(const PointerEvent& event) = 0;
};

class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void onScroll(const PointerEvent& event) = 0;
};

}  // namespace engine::ui
