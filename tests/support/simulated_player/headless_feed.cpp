/*
 * Turns a SimulatedPlayer's samples into queued accelerations on the backend's clock. Once
 * installed, a stage callback runs each frame, reads position and beats through the MusicClock,
 * and queues the ticks not yet sent up to the lookahead.
 */
#include "tests/support/simulated_player/headless_feed.h"

#include "engine/core/scene.h"
#include "engine/rhythm/rhythm_player.h"

namespace game::sim {

namespace {

const engine::rhythm::RhythmPlayer* activePlayer(engine::App& app) {
  const auto players = app.scenes().findObjectsOfType<engine::rhythm::RhythmPlayer>();
  return players.empty() ? nullptr : players.front();
}

}  // namespace

MusicClock gameMusic(engine::App& app) {
  engine::App* host = &app;
  MusicClock clock;
  // Looks the player up on every call, so no pointer to it outlives a scene; the App must outlive
  // the clock.
  clock.position = [host]() -> std::optional<double> {
    const engine::rhythm::RhythmPlayer* player = activePlayer(*host);
    if (!player || !player->isPlaying())
      return std::nullopt;
    return player->time();
  };
  clock.beats = [host]() -> const engine::rhythm::BeatTrack* {
    const engine::rhythm::RhythmPlayer* player = activePlayer(*host);
    // Beats need only loaded data, not a playing song.
    if (!player || !player->rhythmData())
      return nullptr;
    return player->rhythmData()->beatTrack();
  };
  return clock;
}

std::shared_ptr<HeadlessFeed> HeadlessFeed::install(engine::App& app,
                                                    engine::HeadlessBackend& backend,
                                                    SimulatedPlayer& player, MusicClock music,
                                                    double lookahead) {
  auto feed = std::make_shared<HeadlessFeed>();
  feed->backend_ = &backend;
  feed->player_ = &player;
  feed->music_ = std::move(music);
  feed->lookahead_ = lookahead;
  feed->origin_ = backend.now();
  engine::App* host = &app;
  // The callback shares ownership, so the feed lives on even if the caller drops the returned
  // pointer.
  feed->callbackId_ =
      app.addStageCallback(engine::Stage::AFTER_INPUT, [feed, host] { feed->onFrame(*host); });
  return feed;
}

void HeadlessFeed::uninstall(engine::App& app) {
  if (callbackId_ != 0)
    app.removeStageCallback(callbackId_);
  callbackId_ = 0;
}

// The ticks already queued keep the song time they were given: a rewind shows from the next
// tick on, as it would on a phone whose player reacts a moment later.
void HeadlessFeed::onFrame(engine::App&) {
  static const engine::rhythm::BeatTrack noBeats("none");
  const double now = backend_->now();
  const std::optional<double> position = music_.position ? music_.position() : std::nullopt;
  const engine::rhythm::BeatTrack* beats = music_.beats ? music_.beats() : nullptr;
  const double step = 1.0 / player_->def().sampleRate;
  for (;; ++nextTick_) {
    // Multiplying from the origin keeps rounding errors from adding up. At 60 samples per second
    // with a lookahead of 2/60, a frame at the origin queues ticks 1 and 2, and one 1/60 later
    // queues only tick 3.
    const double tick = origin_ + static_cast<double>(nextTick_) * step;
    if (tick > now + lookahead_ + 1e-9)
      break;
    // Far before any take: the phone lies still.
    const double songTime = position ? *position + (tick - now) : -1e9;
    backend_->queueAcceleration(tick, player_->sampleAt(songTime, beats ? *beats : noBeats));
    ++queued_;
  }
}

}  // namespace game::sim
