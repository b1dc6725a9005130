// SampleRateMeter: how many accelerometer samples arrived in the last second, which is what
// a phone's sensor rate is checked by.
#pragma once

#include <deque>

namespace game {

class SampleRateMeter {
 public:
  static constexpr double WINDOW_SECONDS = 1.0;

  /// Records a sample taken at `time` (seconds, not earlier than the previous one).
  void add(double time);
  /// Samples in the second that ends at the latest one; 0 once that one is a full second
  /// older than `now` (seconds, the samples' clock), as when the sensor has stopped.
  int samplesPerSecond(double now) const;

 private:
  std::deque<double> times_;
};

}  // namespace game
