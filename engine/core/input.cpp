/*
 * Keeps what the producers report until the game reads it. Touch, key and mouse events last one
 * frame, while held keys, the mouse position and gravity carry over; acceleration samples queue
 * until a fixed step takes them.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace engine {

bool Input::keyHeld(Key key) const {
  return std::find(held_.begin(), held_.end(), key) != held_.end();
}

bool Input::keyPressedThisFrame(Key key) const {
  return std::any_of(keys_.begin(), keys_.end(),
                     [key](const KeyEvent& k) { return k.key == key && k.down && !k.repeat; });
}

void Input::addKey(const KeyEvent& key) {
  keys_.push_back(key);
  // Auto-repeat can send further downs, so the check keeps one entry a key.
  if (key.down && !keyHeld(key.key))
    held_.push_back(key.key);
  if (!key.down)
    std::erase(held_, key.key);
}

void Input::addMouse(const MouseEvent& mouse) {
  mouse_.push_back(mouse);
  mousePosition_ = mouse.position;
  if (mouse.kind == MouseEvent::Kind::DOWN && mouse.button == MouseButton::LEFT)
    mouseHeld_ = true;
  if (mouse.kind == MouseEvent::Kind::UP && mouse.button == MouseButton::LEFT)
    mouseHeld_ = false;
}

void Input::setGravity(Vec3 gravity, bool gyroscopeAvailable) {
  gravity_ = gravity;
  gyroscope_ = gyroscopeAvailable;
}

void Input::beginFrame() {
  touches_.clear();
  keys_.clear();
  mouse_.clear();
}

void Input::beginFixedStep(double time, bool all) {
  step_.clear();
  // Samples arrive in time order; keep the later ones queued for the next step.
  std::size_t n = 0;
  // Stops at the first later sample: with samples at 1.01 and 1.03 and a time of 1.02, one is
  // taken.
  while (n < queued_.size() && (all || queued_[n].time <= time))
    ++n;
  step_.assign(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(n));
  queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(n));
  // A step without samples keeps the previous reading.
  if (!step_.empty())
    latest_ = step_.back().acceleration;
}

}  // namespace engine
