/*
 * Recognises a pulse on the positive x axis, one accelerometer sample at a time. The base class
 * sees each sample first; then the first crossing of pulseThreshold triggers or, in strict mode,
 * may count as inverted, and the first falling sample after a trigger reports the peak.
 */
#include "game/gameplay/left_motion_detector.h"

#include <cmath>

namespace game {

void LeftMotionDetector::resetDetector(int detectorOptions, float customThresholdRatio) {
  MotionDetector::resetDetector(detectorOptions, customThresholdRatio);
  lastXValue = 0;
  peakDetected = false;
}

void LeftMotionDetector::accelerometerUpdate(float xAccel, float yAccel, float zAccel) {
  MotionDetector::accelerometerUpdate(xAccel, yAccel, zAccel);
  const float x = xAccel;
  const float t = pulseThreshold;

  // A stream that starts above the threshold must dip below it before it can trigger.
  if (x < t && !triggerDisabled && !hasPointBelow)
    hasPointBelow = true;

  if (x >= t && !triggerDisabled && !pulseDetected && hasPointBelow) {
    // With xMin -1.8 and xMax 1.2 the crossing is reported as inverted, and triggerDisabled blocks
    // further triggers.
    if (enableStrictMode && std::fabs(xMin) > xMax) {
      // The movement went the other way first.
      triggerDisabled = true;
      if (leftMotionDelegate)
        leftMotionDelegate->leftMotionInverted(*this, x);
    } else {
      pulseDetected = true;
      if (leftMotionDelegate)
        leftMotionDelegate->leftMotionTriggered(*this, x);
    }
  }

  // Compares with the previous sample, so the peak comes on a later sample than the trigger.
  if (pulseDetected && !peakDetected && x < lastXValue) {
    peakDetected = true;
    if (leftMotionDelegate)
      leftMotionDelegate->leftMotionPeakDetected(*this, xMax);
  }

  lastXValue = x;
}

MovementAnalysisResult LeftMotionDetector::getAnalysisResult() {
  return analysePositivePulse(xMin, xMax, pulseThreshold);
}

}  // namespace game
