/*
 * Places fixed-size blocks of the mix end to end on the context's timeline and works out how much
 * of them has been heard. Advancing the clock also retires finished blocks from the front of the
 * pending queue into a running total, so the heard count only has to walk the blocks that remain.
 */
#include "engine/platform/web_audio/audio_schedule.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

AudioSchedule::AudioSchedule(int sampleRate, int blockFrames, double leadSeconds)
    : rate_(sampleRate), blockFrames_(blockFrames), lead_(leadSeconds) {
  assert(rate_ > 0 && blockFrames_ > 0 && lead_ > 0);
}

double AudioSchedule::advanceClock(double contextTime, double secondsSince) {
  const double since = std::clamp(secondsSince, 0.0, MAX_SINCE);
  heard_ = std::max(heard_, contextTime + since);
  forgetHeardBlocks();
  return heard_;
}

std::optional<ScheduledBlock> AudioSchedule::nextBlock(double renderTime) {
  if (end_ >= renderTime + lead_)
    return std::nullopt;
  // The queue ran dry: whatever was scheduled before is played; start again just ahead.
  if (end_ < renderTime)
    end_ = renderTime + RESTART_MARGIN;
  ScheduledBlock block{end_, scheduled_, blockFrames_};
  scheduled_ += blockFrames_;
  // At 48000 Hz a block of 1024 frames moves the end by about 21.3 ms, so a restarted queue with a
  // 0.1 s lead takes five blocks.
  end_ += static_cast<double>(blockFrames_) / rate_;
  pending_.push_back(block);
  return block;
}

std::int64_t AudioSchedule::framesHeard() const {
  std::int64_t heard = heardBase_;
  for (const ScheduledBlock& b : pending_) {
    if (heard_ <= b.when)
      break;
    const auto played = static_cast<std::int64_t>(std::floor((heard_ - b.when) * rate_));
    heard += std::min<std::int64_t>(played, b.frames);
    // Blocks are in play order, so nothing after a part-played one has started.
    if (played < b.frames)
      break;
  }
  return heard;
}

void AudioSchedule::forgetHeardBlocks() {
  while (!pending_.empty()) {
    const ScheduledBlock& b = pending_.front();
    if (heard_ < b.when + static_cast<double>(b.frames) / rate_)
      return;
    heardBase_ += b.frames;
    pending_.pop_front();
  }
}

}  // namespace engine
