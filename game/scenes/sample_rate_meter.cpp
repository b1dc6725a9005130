#include "game/scenes/sample_rate_meter.h"

namespace game {

namespace {
// Sample and frame times are different sums on one clock; a sample exactly a second before
// the latest one belongs to the previous second whatever the rounding.
constexpr double CLOCK_TOLERANCE = 1e-6;
}  // namespace

void SampleRateMeter::add(double time) {
  times_.push_back(time);
  while (times_.front() <= time - WINDOW_SECONDS + CLOCK_TOLERANCE)
    times_.pop_front();
}

int SampleRateMeter::samplesPerSecond(double now) const {
  if (times_.empty() || now - times_.back() >= WINDOW_SECONDS)
    return 0;
  return static_cast<int>(times_.size());
}

}  // namespace game
