// Input as the game reads it, filled by the backend (and by engine/input's synthesiser and
// trace playback) once per frame. Acceleration samples are handed out per fixed step.
#pragma once

#include <span>
#include <vector>

#include "engine/core/input_events.h"

namespace engine {

class Input {
 public:
  /// The samples that arrived since the previous fixed step (valid inside fixedUpdate).
  std::span<const AccelerationEvent> accelerationEvents() const { return step_; }
  /// The latest acceleration sample with gravity, g; (0, -1, 0) before the first one.
  Vec3 acceleration() const { return latest_; }
  /// The gyroscope's gravity vector, g; (0, -1, 0) upright.
  Vec3 gravity() const { return gravity_; }
  bool gyroscopeAvailable() const { return gyroscope_; }
  /// The game asks for the gyroscope (where there is one) before it reads gravity().
  bool gyroscopeEnabled() const { return gyroscopeEnabled_; }
  void setGyroscopeEnabled(bool enabled) { gyroscopeEnabled_ = enabled; }

  /// Touches, keys and mouse events of this frame.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// The touch at `index` of this frame; index must be below touchCount().
  const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  const std::vector<KeyEvent>& keyEvents() const { return keys_; }
  const std::vector<MouseEvent>& mouseEvents() const { return mouse_; }
  bool keyHeld(Key key) const;
  bool keyPressedThisFrame(Key key) const;
  Vec2 mousePosition() const { return mousePosition_; }
  bool mouseHeld() const { return mouseHeld_; }

  // Producers: backends, the motion synthesiser, trace playback.
  void queueAcceleration(const AccelerationEvent& event) { queued_.push_back(event); }
  void addTouch(const Touch& touch) { touches_.push_back(touch); }
  void addKey(const KeyEvent& key);
  void addMouse(const MouseEvent& mouse);
  void setGravity(Vec3 gravity, bool gyroscopeAvailable);

 private:
  friend class App;
  void beginFrame();
  /// Moves the queued samples stamped at or before `time` (all of them when `all`) into the step.
  void beginFixedStep(double time, bool all);
  void endFixedStep() { step_.clear(); }

  std::vector<AccelerationEvent> queued_;
  std::vector<AccelerationEvent> step_;
  std::vector<Touch> touches_;
  std::vector<KeyEvent> keys_;
  std::vector<MouseEvent> mouse_;
  std::vector<Key> held_;
  Vec3 latest_{0, -1, 0};
  Vec3 gravity_{0, -1, 0};
  Vec2 mousePosition_;
  bool gyroscope_ = false;
  bool gyroscopeEnabled_ = false;
  bool mouseHeld_ = false;
};

}  // namespace engine
