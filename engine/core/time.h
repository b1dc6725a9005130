// The frame clocks, advanced by App once per frame. Read through engine::time(). Clocks and
// every sum of steps are doubles; the per-frame steps are also offered as floats for callers.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  /// Seconds of scaled game time since the App started, as of the current frame.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  /// Scaled seconds of the current frame (fixedDeltaTime inside fixedUpdate).
  float deltaTime() const {
    return inFixedStep_ ? static_cast<float>(fixedDeltaTime_) : deltaTime_;
  }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
  float timeScale() const { return timeScale_; }
  /// Scales time, deltaTime and the fixed steps; 0 pauses them. Negative values become 0.
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  /// Frames begun since the App started; the first frame is 1.
  std::int64_t frameCount() const { return frameCount_; }
  /// Seconds of the backend's real clock since the App started, read when asked.
  double realtimeSinceStartup() const;
  /// Upper bound on one frame's deltaTime, so a stall does not run hundreds of fixed steps.
  static constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f;

 private:
  friend class App;
  double time_ = 0;
  double unscaledTime_ = 0;
  float deltaTime_ = 0;
  double exactDeltaTime_ = 0;  ///< the scaled step in double, for the fixed-step accumulator
  float unscaledDeltaTime_ = 0;
  double fixedDeltaTime_ = 0.02;
  float timeScale_ = 1;
  bool inFixedStep_ = false;
  std::int64_t frameCount_ = 0;
  double (*realtime_)(const void*) = nullptr;
  const void* realtimeOwner_ = nullptr;
};

/// The current App's clocks.
Time& time();

}  // namespace engine
