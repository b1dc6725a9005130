/*
 * Recognises a right flick as a negative pulse on x. Each sample first updates the base extremes,
 * then may arm the detector, trigger or invert it, and finally report the peak.
 */
#include "game/gameplay/right_motion_detector.h"

#include <cmath>

namespace game {

void RightMotionDetector::resetDetector(int detectorOptions, float customThresholdRatio) {
  MotionDetector::resetDetector(detectorOptions, customThresholdRatio);
  lastXValue = 0;
  peakDetected = false;
}

void RightMotionDetector::accelerometerUpdate(float xAccel, float yAccel, float zAccel) {
  MotionDetector::accelerometerUpdate(xAccel, yAccel, zAccel);
  const float x = xAccel;
  const float t = pulseThreshold;

  // Arming and triggering need separate samples: at t = 0.45, a first sample of -0.6 does nothing
  // until one above -0.45 has come.
  if (x > -t && !triggerDisabled && !hasPointBelow)
    hasPointBelow = true;

  if (x <= -t && !triggerDisabled && !pulseDetected && hasPointBelow) {
    if (enableStrictMode && xMax > std::fabs(xMin)) {
      // The movement went the other way first.
      triggerDisabled = true;
      if (rightMotionDelegate)
        rightMotionDelegate->rightMotionInverted(*this, std::fabs(x));
    } else {
      pulseDetected = true;
      if (rightMotionDelegate)
        rightMotionDelegate->rightMotionTriggered(*this, std::fabs(x));
    }
  }

  // Compares with the previous sample, so the peak comes on a later sample than the trigger.
  if (pulseDetected && !peakDetected && x > lastXValue) {
    // Samples -0.5, -0.8, -0.7 trigger on the first, if already armed, and report a peak of 0.8 on
    // the third.
    peakDetected = true;
    if (rightMotionDelegate)
      rightMotionDelegate->rightMotionPeakDetected(*this, std::fabs(xMin));
  }

  lastXValue = x;
}

// Looks only at the extremes, so it can answer RESULT_OK when no near-side sample came and nothing
// was triggered.
MovementAnalysisResult RightMotionDetector::getAnalysisResult() {
  return analyseNegativePulse(xMin, xMax, pulseThreshold);
}

}  // namespace game
