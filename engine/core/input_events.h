// The input events every backend produces, in the engine's conventions (see DESIGN.md,
// "Motion input"): acceleration with gravity in g on the device's axes, times in seconds
// of the App's realtime clock.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

/// One accelerometer sample: acceleration including gravity, in g, device axes (x right,
/// y up the screen, z towards the player). Upright and still it reads (0, -1, 0).
struct AccelerationEvent {
  Vec3 acceleration;
  double time = 0;  ///< seconds on the backend's clock (Backend::now()) when it was taken
};

enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };

/// A finger on the screen. Position in screen pixels, origin at the bottom-left, y up.
struct Touch {
  int fingerId = 0;
  Vec2 position;
  TouchPhase phase = TouchPhase::BEGAN;
  double time = 0;
};

/// Keys the game and the desktop motion synthesiser use; other keys arrive as OTHER.
enum class Key {
  OTHER,
  LEFT,
  RIGHT,
  UP,
  DOWN,
  SPACE,
  ENTER,
  ESCAPE,
  BACKSPACE,
  F11,
  W,
  A,
  S,
  D,
};

struct KeyEvent {
  Key key = Key::OTHER;
  bool down = true;
  bool repeat = false;
  double time = 0;
};

enum class MouseButton { LEFT, RIGHT, MIDDLE };

/// A mouse button change or move. Position in screen pixels, origin bottom-left, y up.
struct MouseEvent {
  enum class Kind { MOVE, DOWN, UP, WHEEL };
  Kind kind = Kind::MOVE;
  MouseButton button = MouseButton::LEFT;
  Vec2 position;
  float wheel = 0;
  double time = 0;
};

}  // namespace engine
