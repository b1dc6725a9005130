#include "engine/audio/clip_load.h"

#include "engine/core/time.h"
#include "engine/storage/assets.h"

namespace engine {

namespace {
// A WAV on disk needs no fetch; otherwise the OGG is brought in (fetched on the web).
Prefetch fetchFor(std::string_view path) {
  return assets().prefetch(path, assets().exists(path, ".wav") ? ".wav" : ".ogg");
}
}  // namespace

ClipLoad::ClipLoad(std::string_view path)
    : path_(path), fetch_(fetchFor(path)), fetchShare_(fetch_->finished() ? 0.0 : 0.5) {}

bool ClipLoad::step(int frames) {
  if (done_ || !fetch_->finished())
    return done_;
  if (!decoder_ && fetch_->succeeded())  // a failed fetch has said why
    decoder_.emplace(ClipDecoder::load(path_));
  done_ = !decoder_ || decoder_->step(frames);
  return done_;
}

// The backend's clock, so a test (or the headless simulation) decides how long a slice took.
bool ClipLoad::stepFor(double seconds) {
  const Time& clock = time();
  const double end = clock.realtimeSinceStartup() + seconds;
  while (!step(SMALL_SLICE_FRAMES) && fetch_->finished() && clock.realtimeSinceStartup() < end) {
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
