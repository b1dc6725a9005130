// ScrollingMotionControlData: an ordered chart of shared MotionControl entries.
// It holds references: addMotionControl stores the entry it is given, so a change made
// through any holder shows in all of them. copy() and copyFromBeatNumber() make deep copies.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "game/gameplay/motion_control.h"

namespace game {

class ScrollingMotionControlData {
 public:
  /// Appends the given entry itself (not a copy). A null entry is ignored.
  void addMotionControl(std::shared_ptr<MotionControl> entry);
  int numberOfEntries() const { return static_cast<int>(motionControls.size() - front_); }

  // Each accessor returns the stored entry, or, when there is none, a fresh placeholder
  // built with (0, "", false, 0) — never null.
  std::shared_ptr<MotionControl> getFirstEntry() const;
  std::shared_ptr<MotionControl> getLastEntry() const;
  std::shared_ptr<MotionControl> getSecondToLastEntry() const;
  /// `index` is never negative; an index not below the count yields the placeholder.
  std::shared_ptr<MotionControl> getEntryAt(int index) const;

  /// Removes the first entry; does nothing on an empty list.
  void removeFirstEntry();
  /// A new list holding a copy of every entry, in order.
  ScrollingMotionControlData copy() const;
  /// A new list holding a copy of every entry whose beat is at least `beatNumber`, in order.
  ScrollingMotionControlData copyFromBeatNumber(int beatNumber) const;
  /// Logs one line per entry.
  void DebugPrint() const;

 private:
  static std::shared_ptr<MotionControl> placeholder();

  std::vector<std::shared_ptr<MotionControl>> motionControls;
  std::size_t front_ = 0;  // entries before front_ have been removed (removal is O(1))
};

}  // namespace game
