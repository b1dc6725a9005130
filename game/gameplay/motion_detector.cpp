/*
 * Holds the state and arithmetic that the concrete detectors build on. A reset sets the threshold
 * and flags, each sample then widens the per-axis extremes, and the two static analyses turn one
 * axis's extremes into a verdict. Overrides that call the base update first can rely on the
 * extremes already including the current sample.
 */
#include "game/gameplay/motion_detector.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "game/gameplay/constants.h"

namespace game {
namespace {

// Up to seven significant digits, trailing zeros dropped: 0.5175 -> "0.5175", 1 -> "1".
std::string formatFloat(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

}  // namespace

void MotionDetector::resetDetector(int detectorOptions, float customThresholdRatio) {
  triggerDisabled = false;
  minMaxDisabled = false;
  // Starting from the base value keeps ratios from compounding over repeated resets and drops any
  // value left by updateThreshold. A ratio of 1.15 gives 0.45 * 1.15 = 0.5175 each time.
  pulseThreshold = BASE_PULSE_THRESHOLD;
  if (detectorOptions & Constants::DETECTOR_MODE_HIGHER_THRESHOLD) {
    pulseThreshold *= customThresholdRatio;
  }
  // Both option bits switch a check off, so options of 0 leave both checks on.
  enableStrictMode = !(detectorOptions & Constants::DETECTOR_MODE_DISABLE_STRICT_CHECKS);
  enablePointBelowCheck = !(detectorOptions & Constants::DETECTOR_MODE_DISABLE_POINT_BELOW_CHECK);
  hasPointBelow = false;
  pulseDetected = false;
  // Extremes start at 0 rather than at the first sample, so each minimum stays <= 0 and each
  // maximum >= 0. The analyses depend on this when they take a minimum's absolute value as the
  // size of the negative swing.
  xMin = xMax = yMin = yMax = zMin = zMax = 0;
}

void MotionDetector::accelerometerUpdate(float xAccel, float yAccel, float zAccel) {
  if (minMaxDisabled)
    return;
  if (xAccel < xMin)
    xMin = xAccel;
  if (xAccel > xMax)
    xMax = xAccel;
  if (yAccel < yMin)
    yMin = yAccel;
  if (yAccel > yMax)
    yMax = yAccel;
  if (zAccel < zMin)
    zMin = zAccel;
  if (zAccel > zMax)
    zMax = zAccel;
}

MovementAnalysisResult MotionDetector::getAnalysisResult() {
  return MovementAnalysisResult::RESULT_ERROR;
}

// No margin and no strict-mode flag: the two extremes are compared with each other and with
// the threshold; a tie between them is judged on the expected side.
MovementAnalysisResult MotionDetector::analysePositivePulse(float axisMin, float axisMax, float t) {
  const float max = axisMax;
  const float min = std::fabs(axisMin);
  // The larger swing decides, even if both cross the threshold: with t = 0.45, extremes of -0.6
  // and 0.5 count as inverted, while -0.5 and 0.5 pass.
  if (max < min) {
    return min >= t ? MovementAnalysisResult::RESULT_FAILED_INVERTED
                    : MovementAnalysisResult::RESULT_FAILED_TOO_WEAK;
  }
  return max >= t ? MovementAnalysisResult::RESULT_OK
                  : MovementAnalysisResult::RESULT_FAILED_TOO_WEAK;
}

MovementAnalysisResult MotionDetector::analyseNegativePulse(float axisMin, float axisMax, float t) {
  if (std::fabs(axisMin) < axisMax) {
    return axisMax >= t ? MovementAnalysisResult::RESULT_FAILED_INVERTED
                        : MovementAnalysisResult::RESULT_FAILED_TOO_WEAK;
  }
  return axisMin <= -t ? MovementAnalysisResult::RESULT_OK
                       : MovementAnalysisResult::RESULT_FAILED_TOO_WEAK;
}

// Extremes and flags are kept, so a later analysis judges samples already seen against the new
// threshold.
void MotionDetector::updateThreshold(float newThreshold) {
  engine::log("++++++++++---> Updating " + std::string(className_) + " threshold to " +
              formatFloat(newThreshold));
  pulseThreshold = newThreshold;
}

void MotionDetector::printMaximasAndMinimas() const {
  engine::log("---> Detector::printMaximasAndMinimas() " + std::string(className_) +
              " - xMin = " + formatFloat(xMin) + ", xMax = " + formatFloat(xMax) +
              ", yMin = " + formatFloat(yMin) + ", yMax = " + formatFloat(yMax) +
              ", zMin = " + formatFloat(zMin) + ", zMax = " + formatFloat(zMax));
}

}  // namespace game
