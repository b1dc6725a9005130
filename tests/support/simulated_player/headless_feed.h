// HeadlessFeed: hands a SimulatedPlayer's samples to a headless App as a phone would, through
// the backend's acceleration queue, at the player's sample rate, each with its time on the
// backend's clock. Song time comes from the music that plays (GameMusic finds the scene's
// rhythm player), so a rewind after a continue replays the takes from there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/app.h"
#include "engine/platform/headless/headless_backend.h"
#include "engine/rhythm/rhythm_data.h"
#include "tests/support/simulated_player/simulated_player.h"

namespace game::sim {

/// Where the feed reads the music: the song position now (none while nothing plays) and the
/// beat track the entries are timed on (null while there is none).
struct MusicClock {
  std::function<std::optional<double>()> position;
  std::function<const engine::rhythm::BeatTrack*()> beats;
};

/// The music of the active scene: its rhythm player's position and beat track.
MusicClock gameMusic(engine::App& app);

class HeadlessFeed {
 public:
  /// Starts feeding `player` (kept by the caller, alive while installed) into `backend`: at the
  /// start of every frame the samples of the next `lookahead` seconds are queued. While the
  /// music is silent the phone lies still (gravity and noise only).
  static std::shared_ptr<HeadlessFeed> install(engine::App& app, engine::HeadlessBackend& backend,
                                               SimulatedPlayer& player, MusicClock music,
                                               double lookahead = 2.0 / 60.0);
  /// Stops the feed; call it while its App exists.
  void uninstall(engine::App& app);
  /// Samples queued so far.
  std::int64_t queued() const { return queued_; }

 private:
  void onFrame(engine::App& app);

  engine::HeadlessBackend* backend_ = nullptr;
  SimulatedPlayer* player_ = nullptr;
  MusicClock music_;
  double lookahead_ = 0;
  double origin_ = 0;
  std::int64_t nextTick_ = 1;
  std::int64_t queued_ = 0;
  int callbackId_ = 0;
};

}  // namespace game::sim
