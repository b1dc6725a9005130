// BackMotionDetector. Flick towards the player: a negative pulse on z (z <= -t), with a 5 %
// margin on the inverted test.
#pragma once

#include "game/gameplay/motion_delegates.h"
#include "game/gameplay/motion_detector.h"

namespace game {

class BackMotionDetector : public MotionDetector {
 public:
  /// The delegate is not owned and may be null (the detector then reports to nobody).
  explicit BackMotionDetector(BackMotionDelegate* delegate = nullptr)
      : MotionDetector("BackMotionDetector"), backMotionDelegate(delegate) {}

  void resetDetector(int detectorOptions, float customThresholdRatio) override;
  void accelerometerUpdate(float xAccel, float yAccel, float zAccel) override;
  MovementAnalysisResult getAnalysisResult() override;

  BackMotionDelegate* backMotionDelegate = nullptr;
  float lastZValue = 0;  ///< g, the previous sample on the axis
  bool peakDetected = false;
};

}  // namespace game
