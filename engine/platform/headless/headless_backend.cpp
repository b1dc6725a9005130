/*
 * Runs frames on a clock that moves only in beginFrame() and feeds scripted events to Input
 * against it. The queue methods fill one deque per event kind, and pollInput() hands over the
 * events whose time the clock has reached. A frame therefore calls beginFrame() before
 * pollInput(), or its events wait for the next poll.
 */
#include "engine/platform/headless/headless_backend.h"

#include <algorithm>

#include "engine/core/input.h"

namespace engine {

double HeadlessBackend::beginFrame() {
  if (!frameLengths_.empty()) {
    clock_ += frameLengths_.front();
    frameLengths_.pop_front();
  } else {
    clock_ += frameLength_;
  }
  return clock_;
}

void HeadlessBackend::queueFrameLengths(const std::vector<double>& seconds) {
  frameLengths_.insert(frameLengths_.end(), seconds.begin(), seconds.end());
}

void HeadlessBackend::queueAcceleration(double time, Vec3 accelerationWithGravity) {
  const AccelerationEvent event{accelerationWithGravity, time};
  // Keep the queue in time order, whatever order the script used.
  const auto at = std::upper_bound(
      acceleration_.begin(), acceleration_.end(), event,
      [](const AccelerationEvent& a, const AccelerationEvent& b) { return a.time < b.time; });
  // upper_bound lands behind equal times, so samples with the same time keep the order they were
  // queued in.
  acceleration_.insert(at, event);
}

void HeadlessBackend::queueTouch(const Touch& touch) {
  touches_.push_back(touch);
}
void HeadlessBackend::queueKey(const KeyEvent& key) {
  keys_.push_back(key);
}
void HeadlessBackend::queueMouse(const MouseEvent& mouse) {
  mouse_.push_back(mouse);
}

void HeadlessBackend::setGravity(Vec3 gravity, bool available) {
  gravity_ = gravity;
  gyroscope_ = available;
}

std::optional<bool> HeadlessBackend::takePauseChange() {
  auto change = pauseChange_;
  pauseChange_.reset();
  return change;
}

namespace {
template <class Event, class Deliver>
void deliverDue(std::deque<Event>& queue, double clock, Deliver deliver) {
  // Only the front is tested, and touches, keys and mouse events are not sorted: touches queued
  // for 2.0 and then 1.0 both arrive once the clock reaches 2.0.
  while (!queue.empty() && queue.front().time <= clock) {
    deliver(queue.front());
    queue.pop_front();
  }
}
}  // namespace

void HeadlessBackend::pollInput(Input& input) {
  input.setGravity(gravity_, gyroscope_);
  deliverDue(acceleration_, clock_,
             [&](const AccelerationEvent& e) { input.queueAcceleration(e); });
  deliverDue(touches_, clock_, [&](const Touch& t) { input.addTouch(t); });
  deliverDue(keys_, clock_, [&](const KeyEvent& k) { input.addKey(k); });
  deliverDue(mouse_, clock_, [&](const MouseEvent& m) { input.addMouse(m); });
}

}  // namespace engine
