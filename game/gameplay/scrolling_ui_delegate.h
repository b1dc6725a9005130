// ScrollingUIDelegate: what the scrolling scheduler reports to the one who scores (the judge in a
// game, the tutorial run in practice), and who its detectors report to.
#pragma once

#include "game/gameplay/motion_delegates.h"
#include "game/gameplay/motion_detector.h"
#include "game/gameplay/scrolling_node.h"

namespace game {

class ScrollingUIDelegate {
 public:
  virtual ~ScrollingUIDelegate() = default;
  virtual void scrollingNodeWindowStart(ScrollingNode& node) = 0;
  /// `timestamp` is the audio time of the movement.
  virtual void scrollingNodeCompleted(ScrollingNode& node, float timestamp) = 0;
  virtual void scrollingNodeMissed(ScrollingNode& node, MotionDetector& detector) = 0;
  /// The finish line has passed the player (at most once).
  virtual void levelIsComplete() = 0;
  /// A completed dot carried a diamond.
  virtual void addDiamond() = 0;
  virtual UpMotionDelegate* getUpMotionDelegate() = 0;
  virtual FrontMotionDelegate* getFrontMotionDelegate() = 0;
  virtual BackMotionDelegate* getBackMotionDelegate() = 0;
  virtual LeftMotionDelegate* getLeftMotionDelegate() = 0;
  virtual RightMotionDelegate* getRightMotionDelegate() = 0;
};

}  // namespace game
