// The headless backend: no window, no sound, a deterministic frame clock and a scripted input
// queue. Every test and the autoplay simulator run on it.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/input_events.h"

namespace engine {

class HeadlessBackend final : public Backend {
 public:
  std::string_view name() const override { return "headless"; }
  double beginFrame() override;
  double now() const override { return clock_; }
  void pollInput(Input& input) override;
  std::optional<bool> takePauseChange() override;

  /// Frames per second of the clock (60 by default).
  void setFrameRate(double framesPerSecond) { frameLength_ = 1.0 / framesPerSecond; }
  void setFrameLength(double seconds) { frameLength_ = seconds; }
  double frameLength() const { return frameLength_; }
  /// The next frames last these many seconds, in order, then the clock returns to the rate.
  void queueFrameLengths(const std::vector<double>& seconds);

  /// Scripted input, delivered in the first frame whose clock has reached its time.
  void queueAcceleration(double time, Vec3 accelerationWithGravity);
  void queueTouch(const Touch& touch);
  void queueKey(const KeyEvent& key);
  void queueMouse(const MouseEvent& mouse);
  /// The gyroscope's gravity that the next polls report.
  void setGravity(Vec3 gravity, bool available);
  /// The focus change reported at the next frame.
  void queuePauseChange(bool paused) { pauseChange_ = paused; }

 private:
  double clock_ = 0;
  double frameLength_ = 1.0 / 60.0;
  std::deque<double> frameLengths_;
  std::deque<AccelerationEvent> acceleration_;
  std::deque<Touch> touches_;
  std::deque<KeyEvent> keys_;
  std::deque<MouseEvent> mouse_;
  Vec3 gravity_{0, -1, 0};
  bool gyroscope_ = true;
  std::optional<bool> pauseChange_;
};

}  // namespace engine
