#include "game/gameplay/up_motion_detector.h"

#include <cmath>

namespace game {

void UpMotionDetector::resetDetector(int detectorOptions, float customThresholdRatio) {
  MotionDetector::resetDetector(detectorOptions, customThresholdRatio);
  lastYValue = 0;
  peakDetected = false;
}

void UpMotionDetector::accelerometerUpdate(float xAccel, float yAccel, float zAccel) {
  MotionDetector::accelerometerUpdate(xAccel, yAccel, zAccel);
  const float y = yAccel;
  const float t = pulseThreshold;

  if (y > -t && !triggerDisabled && !hasPointBelow)
    hasPointBelow = true;

  if (y <= -t && !triggerDisabled && !pulseDetected && hasPointBelow) {
    if (enableStrictMode && yMax > std::fabs(yMin)) {
      // The movement went the other way first.
      triggerDisabled = true;
    } else {
      pulseDetected = true;
      if (upMotionDelegate)
        upMotionDelegate->upMotionTriggered(*this, std::fabs(y));
    }
  }

  // Compares with the previous sample, so the peak comes on a later sample than the trigger.
  if (pulseDetected && !peakDetected && y > lastYValue) {
    peakDetected = true;
    if (upMotionDelegate)
      upMotionDelegate->upMotionPeakDetected(*this, std::fabs(yMin));
  }

  lastYValue = y;
}

MovementAnalysisResult UpMotionDetector::getAnalysisResult() {
  return analyseNegativePulse(yMin, yMax, pulseThreshold);
}

}  // namespace game
