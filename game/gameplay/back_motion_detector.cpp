/*
 * Turns a stream of z samples into at most one trigger or inverted report per reset, then at most
 * one peak report. The base class must take each sample first, because the tests here read the
 * extremes and flags it holds. Results go to the delegate, if there is one.
 */
#include "game/gameplay/back_motion_detector.h"

#include <cmath>

namespace game {

void BackMotionDetector::resetDetector(int detectorOptions, float customThresholdRatio) {
  MotionDetector::resetDetector(detectorOptions, customThresholdRatio);
  lastZValue = 0;
  peakDetected = false;
}

void BackMotionDetector::accelerometerUpdate(float xAccel, float yAccel, float zAccel) {
  MotionDetector::accelerometerUpdate(xAccel, yAccel, zAccel);
  const float z = zAccel;
  const float t = pulseThreshold;

  if (z > -t && !triggerDisabled && !hasPointBelow)
    hasPointBelow = true;

  if (z <= -t && !triggerDisabled && !pulseDetected && (hasPointBelow || !enablePointBelowCheck)) {
    // With zMin at -2, a zMax above 2.1 counts as inverted, and triggerDisabled then blocks both
    // branches until it is cleared.
    if (enableStrictMode && zMax > 1.05f * std::fabs(zMin)) {
      // The movement went the other way first.
      triggerDisabled = true;
      if (backMotionDelegate)
        backMotionDelegate->backMotionInverted(*this, std::fabs(z));
    } else {
      pulseDetected = true;
      if (backMotionDelegate)
        backMotionDelegate->backMotionTriggered(*this, std::fabs(z));
    }
  }

  // Compares with the previous sample, so the peak comes on a later sample than the trigger.
  if (pulseDetected && !peakDetected && z > lastZValue) {
    peakDetected = true;
    if (backMotionDelegate)
      backMotionDelegate->backMotionPeakDetected(*this, std::fabs(zMin));
  }

  // Stored last, since the peak test above needs the previous sample.
  lastZValue = z;
}

MovementAnalysisResult BackMotionDetector::getAnalysisResult() {
  return analyseNegativePulse(zMin, zMax, pulseThreshold);
}

}  // namespace game
