/*
 * Replays whole curves to a BeatTracker in one-second steps, each showing it a longer stretch from
 * the start, and gathers the beats of all steps in one list.
 */
#include "tests/engine/rhythm/hand_tracking.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace engine::rhythm {
namespace {

// An empty curve stays empty; any other must be at least as long as the flux, since the count is
// taken from the flux's size.
std::span<const float> firstOf(const std::vector<float>& curve, std::size_t count) {
  return curve.empty() ? std::span<const float>() : std::span(curve).first(count);
}

}  // namespace

std::vector<TrackedBeat> trackByTheSecond(
    double frameRate, int seconds, const std::vector<float>& flux, const std::vector<float>& accent,
    const std::vector<float>& mid, const std::vector<float>& high, const std::vector<float>& low,
    const std::vector<float>& percussive) {
  BeatTracker tracker(frameRate);
  std::vector<TrackedBeat> beats;
  const auto lookahead = static_cast<std::int64_t>(BeatTracker::LOOKAHEAD_SECONDS * frameRate);
  for (int second = 1; second <= seconds; ++second) {
    // Computed from the start each time, so rounding down does not build up.
    const auto commitFrame = static_cast<std::int64_t>(second * frameRate);
    const bool final = second == seconds;
    // The last step shows the whole flux, including anything beyond the look-ahead.
    const auto available =
        final ? flux.size() : std::min<std::size_t>(flux.size(), commitFrame + lookahead);
    tracker.commit(
        {firstOf(flux, available), firstOf(accent, available), firstOf(mid, available),
         firstOf(high, available), firstOf(low, available), firstOf(percussive, available)},
        commitFrame, final, beats);
  }
  return beats;
}

}  // namespace engine::rhythm
