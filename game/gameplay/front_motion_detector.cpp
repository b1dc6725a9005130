/*
 * Watches z acceleration for a rise through pulseThreshold and tells frontMotionDelegate, if set,
 * of a trigger or an inversion, then of the peak once z starts to fall.
 */
#include "game/gameplay/front_motion_detector.h"

#include <cmath>

namespace game {

void FrontMotionDetector::resetDetector(int detectorOptions, float customThresholdRatio) {
  MotionDetector::resetDetector(detectorOptions, customThresholdRatio);
  lastZValue = 0;
  peakDetected = false;
}

void FrontMotionDetector::accelerometerUpdate(float xAccel, float yAccel, float zAccel) {
  MotionDetector::accelerometerUpdate(xAccel, yAccel, zAccel);
  const float z = zAccel;
  const float t = pulseThreshold;

  // With enablePointBelowCheck on, a signal that is already above the threshold cannot trigger
  // until it has dipped below it once.
  if (z < t && !triggerDisabled && !hasPointBelow)
    hasPointBelow = true;

  if (z >= t && !triggerDisabled && !pulseDetected && (hasPointBelow || !enablePointBelowCheck)) {
    // With zMax at 2 the limit is 2.1, so a zMin of -2.2 counts as inverted while -2 still
    // triggers.
    if (enableStrictMode && std::fabs(zMin) > 1.05f * zMax) {
      // The movement went the other way first.
      triggerDisabled = true;
      if (frontMotionDelegate)
        frontMotionDelegate->frontMotionInverted(*this, std::fabs(z));
    } else {
      pulseDetected = true;
      if (frontMotionDelegate)
        frontMotionDelegate->frontMotionTriggered(*this, std::fabs(z));
    }
  }

  // Compares with the previous sample, so the peak comes on a later sample than the trigger.
  if (pulseDetected && !peakDetected && z < lastZValue) {
    peakDetected = true;
    if (frontMotionDelegate)
      frontMotionDelegate->frontMotionPeakDetected(*this, zMax);
  }

  lastZValue = z;
}

MovementAnalysisResult FrontMotionDetector::getAnalysisResult() {
  return analysePositivePulse(zMin, zMax, pulseThreshold);
}

}  // namespace game
