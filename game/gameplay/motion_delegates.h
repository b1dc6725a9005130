// The five callback interfaces through which the motion detectors report.
// Each call receives the detector and a value in g; the detector does not own its delegate.
#pragma once

namespace game {

class MotionDetector;

class FrontMotionDelegate {
 public:
  virtual ~FrontMotionDelegate() = default;
  virtual void frontMotionTriggered(MotionDetector& detector, float value) = 0;
  virtual void frontMotionInverted(MotionDetector& detector, float value) = 0;
  virtual void frontMotionPeakDetected(MotionDetector& detector, float value) = 0;
};

class BackMotionDelegate {
 public:
  virtual ~BackMotionDelegate() = default;
  virtual void backMotionTriggered(MotionDetector& detector, float value) = 0;
  virtual void backMotionInverted(MotionDetector& detector, float value) = 0;
  virtual void backMotionPeakDetected(MotionDetector& detector, float value) = 0;
};

class LeftMotionDelegate {
 public:
  virtual ~LeftMotionDelegate() = default;
  virtual void leftMotionTriggered(MotionDetector& detector, float value) = 0;
  virtual void leftMotionInverted(MotionDetector& detector, float value) = 0;
  virtual void leftMotionPeakDetected(MotionDetector& detector, float value) = 0;
};

class RightMotionDelegate {
 public:
  virtual ~RightMotionDelegate() = default;
  virtual void rightMotionTriggered(MotionDetector& detector, float value) = 0;
  virtual void rightMotionInverted(MotionDetector& detector, float value) = 0;
  virtual void rightMotionPeakDetected(MotionDetector& detector, float value) = 0;
};

/// The upward move has no inverted callback.
class UpMotionDelegate {
 public:
  virtual ~UpMotionDelegate() = default;
  virtual void upMotionTriggered(MotionDetector& detector, float value) = 0;
  virtual void upMotionPeakDetected(MotionDetector& detector, float value) = 0;
};

}  // namespace game
