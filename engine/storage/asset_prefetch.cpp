/*
 * Tracks one transfer from PENDING to DONE or FAILED; the first finish() or fail() wins and later
 * calls change nothing.
 */
#include "engine/storage/asset_prefetch.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

double PrefetchState::progress() const {
  if (status_ == Status::DONE)
    return 1;
  if (total_ == 0)
    return 0;
  // The clamp covers more bytes than announced: 120 of 100 gives 1, not 1.2.
  return std::min(1.0, static_cast<double>(received_) / static_cast<double>(total_));
}

void PrefetchState::report(std::uint64_t received, std::uint64_t total) {
  if (finished())
    return;
  received_ = received;
  total_ = total;
}

void PrefetchState::finish() {
  if (finished())
    return;
  status_ = Status::DONE;
  // An unknown size becomes the bytes received, so 500 received reads as 500 of 500.
  if (total_ == 0)
    total_ = received_;
}

void PrefetchState::fail(std::string why) {
  if (finished())
    return;
  status_ = Status::FAILED;
  error_ = std::move(why);
  logError("Assets: could not fetch \"" + file_ + "\": " + error_);
}

}  // namespace engine
