#include "game/gameplay/judge/audio_clock.h"

#include <algorithm>

namespace game {

void AudioClock::anchor(double position, double clockTime) {
  anchored_ = true;
  time_ = position;
  lastClock_ = clockTime;
  anchorPosition_ = position;
  anchorClock_ = clockTime;
  rate_ = 1;
  n_ = 0;
  sx_ = sy_ = sxx_ = sxy_ = 0;
  learn(0, 0);
}

double AudioClock::advance(double clockTime, double position) {
  const double dt = clockTime - lastClock_;
  if (!anchored_ || dt <= 0)
    return time_;
  lastClock_ = clockTime;
  time_ += dt * rate_;
  if (position >= 0 && position - time_ > RESYNC_GAP) {
    anchor(position, clockTime);
  } else if (position >= 0) {
    learn(clockTime - anchorClock_, position - anchorPosition_);
    // The slew is smaller than the step, so the clock keeps going forwards.
    time_ += std::clamp(position - time_, -MAX_SLEW * dt, MAX_SLEW * dt);
  }
  return time_;
}

// A least-squares slope of position against frame clock, pulled towards 1 by RATE_PRIOR.
void AudioClock::learn(double x, double y) {
  ++n_;
  sx_ += x;
  sy_ += y;
  sxx_ += x * x;
  sxy_ += x * y;
  const double n = static_cast<double>(n_);
  const double spreadX = std::max(0.0, sxx_ - sx_ * sx_ / n);
  const double spreadXY = sxy_ - sx_ * sy_ / n;
  const double slope = (spreadXY + RATE_PRIOR) / (spreadX + RATE_PRIOR);
  rate_ = std::clamp(slope, 1 - MAX_RATE_DEVIATION, 1 + MAX_RATE_DEVIATION);
}

}  // namespace game
