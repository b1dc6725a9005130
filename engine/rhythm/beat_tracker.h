// BeatTracker: places beats on an onset curve as it grows, by dynamic programming (each beat
// rewards the onset under it and pays for straying from the local tempo). Beats are committed
// behind a look-ahead and never change afterwards, so the game can rely on the first ones
// while the rest of the song is still being analysed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine::rhythm {

struct TrackedBeat {
  double frame = 0;  ///< position in onset-curve frames, between frames allowed
  double bpm = 0;
};

class BeatTracker {
 public:
  explicit BeatTracker(double frameRate) : frameRate_(frameRate) {}

  /// Seconds of onset curve commit() needs beyond the point it commits to.
  static constexpr double LOOKAHEAD_SECONDS = 4.0;

  /// Appends to `out` the beats before frame `commitFrame`, reading `flux` (every frame computed
  /// so far, at least LOOKAHEAD_SECONDS past commitFrame unless `final`). With `final` the
  /// curve is complete and every remaining beat is committed.
  void commit(std::span<const float> flux, std::int64_t commitFrame, bool final,
              std::vector<TrackedBeat>& out);

 private:
  std::vector<float> prepare(std::span<const float> flux, std::int64_t from, std::int64_t to) const;
  std::vector<std::int64_t> placeBeats(const std::vector<float>& o, std::int64_t from,
                                       double period) const;

  double frameRate_;
  double period_ = 0;
  std::optional<std::int64_t> lastBeat_;
  std::int64_t committedUntil_ = 0;
};

}  // namespace engine::rhythm
