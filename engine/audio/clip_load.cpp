#include "engine/audio/clip_load.h"

#include <chrono>

#include "engine/storage/assets.h"

namespace engine {

ClipLoad::ClipLoad(std::string_view path)
    : path_(path),
      fetch_(assets().prefetch(path, ".ogg")),
      fetchShare_(fetch_->finished() ? 0.0 : 0.5) {}

bool ClipLoad::step(int frames) {
  if (done_ || !fetch_->finished())
    return done_;
  // A failed fetch has said why; a WAV of the same name may still be on disk.
  if (!decoder_ && (fetch_->succeeded() || assets().exists(path_, ".wav")))
    decoder_.emplace(ClipDecoder::load(path_));
  done_ = !decoder_ || decoder_->step(frames);
  return done_;
}

bool ClipLoad::stepFor(double seconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(seconds));
  while (!step(SMALL_SLICE_FRAMES) && fetch_->finished() && Clock::now() < end) {
  }
  return done_;
}

double ClipLoad::progress() const {
  if (done_)
    return 1;
  const double decoded = decoder_ ? decoder_->progress() : 0;
  return fetchShare_ * fetch_->progress() + (1 - fetchShare_) * decoded;
}

const ClipPtr& ClipLoad::result() const {
  static const ClipPtr none;
  return decoder_ ? decoder_->result() : none;
}

}  // namespace engine
