// UpMotionDetector. Sharp upward move: a negative pulse on y (y <= -t); a near-side sample is
// always required. When the strict test fails it falls silent: there is no inverted callback.
#pragma once

#include "game/gameplay/motion_delegates.h"
#include "game/gameplay/motion_detector.h"

namespace game {

class UpMotionDetector : public MotionDetector {
 public:
  /// The delegate is not owned and may be null (the detector then reports to nobody).
  explicit UpMotionDetector(UpMotionDelegate* delegate = nullptr)
      : MotionDetector("UpMotionDetector"), upMotionDelegate(delegate) {}

  void resetDetector(int detectorOptions, float customThresholdRatio) override;
  void accelerometerUpdate(float xAccel, float yAccel, float zAccel) override;
  MovementAnalysisResult getAnalysisResult() override;

  UpMotionDelegate* upMotionDelegate = nullptr;
  float lastYValue = 0;  ///< g, the previous sample on the axis
  bool peakDetected = false;
};

}  // namespace game
