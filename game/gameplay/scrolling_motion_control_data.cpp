/*
 * Keeps a chart in a vector used as a queue: entries are appended at the back, and removal
 * advances front_ instead of shifting the rest. Public indices count from front_, so every direct
 * access to the vector has to add it or start there.
 */
#include "game/gameplay/scrolling_motion_control_data.h"

#include <string>
#include <utility>

#include "engine/core/log.h"

namespace game {

// Dropping null here lets the copy methods and DebugPrint dereference live entries unchecked.
void ScrollingMotionControlData::addMotionControl(std::shared_ptr<MotionControl> entry) {
  if (entry)
    motionControls.push_back(std::move(entry));
}

// Built anew on each call, so writing to a placeholder never alters the chart or another caller's
// placeholder.
std::shared_ptr<MotionControl> ScrollingMotionControlData::placeholder() {
  return std::make_shared<MotionControl>(0, MotionControl::TYPE_NOT_SET, false, 0);
}

std::shared_ptr<MotionControl> ScrollingMotionControlData::getFirstEntry() const {
  return getEntryAt(0);
}

std::shared_ptr<MotionControl> ScrollingMotionControlData::getLastEntry() const {
  const int count = numberOfEntries();
  return count < 1 ? placeholder() : getEntryAt(count - 1);
}

std::shared_ptr<MotionControl> ScrollingMotionControlData::getSecondToLastEntry() const {
  const int count = numberOfEntries();
  return count < 2 ? placeholder() : getEntryAt(count - 2);
}

std::shared_ptr<MotionControl> ScrollingMotionControlData::getEntryAt(int index) const {
  if (index < 0 || index >= numberOfEntries())
    return placeholder();
  return motionControls[front_ + static_cast<std::size_t>(index)];
}

void ScrollingMotionControlData::removeFirstEntry() {
  if (numberOfEntries() == 0)
    return;
  // Releases the list's reference at once instead of at the next compaction; the entry lives on if
  // someone else holds it. Slots before front_ are therefore null.
  motionControls[front_].reset();
  ++front_;
  // Compact once the removed prefix dominates, so memory stays proportional to the count.
  if (front_ >= 64 && front_ * 2 >= motionControls.size()) {
    // With 100 entries the 64th removal compacts, leaving 36; with 1000 it waits for the 500th. No
    // more entries are moved than were removed, which keeps the average cost constant.
    motionControls.erase(motionControls.begin(),
                         motionControls.begin() + static_cast<std::ptrdiff_t>(front_));
    front_ = 0;
  }
}

ScrollingMotionControlData ScrollingMotionControlData::copy() const {
  ScrollingMotionControlData result;
  result.motionControls.reserve(static_cast<std::size_t>(numberOfEntries()));
  for (std::size_t i = front_; i < motionControls.size(); ++i) {
    result.motionControls.push_back(std::make_shared<MotionControl>(motionControls[i]->copy()));
  }
  return result;
}

ScrollingMotionControlData ScrollingMotionControlData::copyFromBeatNumber(int beatNumber) const {
  ScrollingMotionControlData result;
  for (std::size_t i = front_; i < motionControls.size(); ++i) {
    // Tests every entry instead of stopping at the first match, so the chart need not be sorted by
    // beat. Copies keep their original beat numbers.
    if (motionControls[i]->beat >= beatNumber) {
      result.motionControls.push_back(std::make_shared<MotionControl>(motionControls[i]->copy()));
    }
  }
  return result;
}

void ScrollingMotionControlData::DebugPrint() const {
  for (int i = 0; i < numberOfEntries(); ++i) {
    const MotionControl& entry = *motionControls[front_ + static_cast<std::size_t>(i)];
    engine::log("ScrollingMotionControlData: Element @ " + std::to_string(i) +
                " type = " + entry.type + " - beat = " + std::to_string(entry.beat));
  }
}

}  // namespace game
