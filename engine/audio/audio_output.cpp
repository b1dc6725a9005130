/*
 * Turns elapsed clock time into a running frame total and renders what is still owed, in chunks.
 */
#include "engine/audio/audio_output.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/mixer.h"

namespace engine {

void ClockedAudioOutput::resetClock(double realtime) {
  origin_ = realtime;
  lastRealtime_ = realtime;
  base_ = taken_;
}

void ClockedAudioOutput::setClockRate(double rate) {
  // Rebasing first confines the new rate to time after the last frame.
  resetClock(lastRealtime_);
  rate_ = rate;
}

void ClockedAudioOutput::frame(double realtime) {
  if (!mixer_)
    return;
  lastRealtime_ = realtime;
  // Measured from the origin, so rounding errors do not add up: 0.5 s at 48000 Hz and rate 1 owes
  // 24000 frames, rendered as five chunks of 4096 and one of 3520.
  const auto target = base_ + std::llround((realtime - origin_) * sampleRate_ * rate_);
  scratch_.resize(2 * CHUNK_FRAMES);
  while (taken_ < target) {
    const int n = static_cast<int>(std::min<std::int64_t>(CHUNK_FRAMES, target - taken_));
    mixer_->render(scratch_.data(), n);
    if (capture_)
      captured_.insert(captured_.end(), scratch_.begin(), scratch_.begin() + 2 * n);
    taken_ += n;
  }
}

}  // namespace engine
