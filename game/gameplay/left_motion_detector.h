// LeftMotionDetector. Left flick: a positive pulse on x (x >= t); a near-side
// sample is always required.
#pragma once

#include "game/gameplay/motion_delegates.h"
#include "game/gameplay/motion_detector.h"

namespace game {

class LeftMotionDetector : public MotionDetector {
 public:
  /// The delegate is not owned and may be null (the detector then reports to nobody).
  explicit LeftMotionDetector(LeftMotionDelegate* delegate = nullptr)
      : MotionDetector("LeftMotionDetector"), leftMotionDelegate(delegate) {}

  void resetDetector(int detectorOptions, float customThresholdRatio) override;
  void accelerometerUpdate(float xAccel, float yAccel, float zAccel) override;
  MovementAnalysisResult getAnalysisResult() override;

  LeftMotionDelegate* leftMotionDelegate = nullptr;
  float lastXValue = 0;  ///< g, the previous sample on the axis
  bool peakDetected = false;
};

}  // namespace game
