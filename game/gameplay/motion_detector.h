// MotionDetector: base of the five pulse detectors. A detector watches user
// acceleration samples (g, device axes, gravity removed) and reports one movement through its
// delegate. Start with front_motion_detector.h for the full algorithm; the others mirror it.
// A sample costs a few comparisons and never allocates.
#pragma once

#include <string_view>

#include "game/gameplay/gameplay_enums.h"

namespace game {

class MotionDetector {
 public:
  /// Base pulse threshold in g (equal to the layout's scrolling-motion threshold).
  static constexpr float BASE_PULSE_THRESHOLD = 0.45f;

  virtual ~MotionDetector() = default;

  /// Options: Constants::DETECTOR_MODE_* bits combined with OR. The ratio multiplies the base
  /// threshold only when DETECTOR_MODE_HIGHER_THRESHOLD is set. Call once before the first
  /// sample and again to start over.
  virtual void resetDetector(int detectorOptions, float customThresholdRatio);
  /// One sample in g. The base class only widens the per-axis minima and maxima.
  virtual void accelerometerUpdate(float xAccel, float yAccel, float zAccel);
  /// The verdict on the extremes seen since the reset; the base class answers RESULT_ERROR.
  virtual MovementAnalysisResult getAnalysisResult();

  void disableDetector() { triggerDisabled = true; }
  void enableDetector() { triggerDisabled = false; }
  void setExpectsThresholdUpdate(bool flag) { expectsThresholdUpdate = flag; }
  bool isExpectingAThresholdUpdate() const { return expectsThresholdUpdate; }
  /// Logs the change, then sets pulseThreshold (g).
  void updateThreshold(float newThreshold);
  /// Logs the six extremes.
  void printMaximasAndMinimas() const;
  /// The class name used in log lines ("FrontMotionDetector", ...).
  std::string_view className() const { return className_; }

  bool enableStrictMode = true;         ///< the inverted-movement test is active
  bool enablePointBelowCheck = true;    ///< a near-side sample is needed first (front/back only)
  bool expectsThresholdUpdate = false;  ///< for callers; never read by the detector
  float pulseThreshold = BASE_PULSE_THRESHOLD;  ///< g
  bool hasPointBelow = false;                   ///< a near-side sample was seen since the reset
  bool pulseDetected = false;                   ///< the movement was reported as made
  bool triggerDisabled = false;                 ///< silent after an inverted movement
  bool minMaxDisabled = false;  ///< stops min/max tracking (never set; reset clears it)
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;  ///< g, extremes since reset

 protected:
  explicit MotionDetector(std::string_view className) : className_(className) {}

  /// The analysis of a pulse expected on the positive side of an axis (forward, left).
  static MovementAnalysisResult analysePositivePulse(float axisMin, float axisMax, float t);
  /// The analysis of a pulse expected on the negative side of an axis (back, right, up).
  static MovementAnalysisResult analyseNegativePulse(float axisMin, float axisMax, float t);

 private:
  std::string_view className_;
};

}  // namespace game
