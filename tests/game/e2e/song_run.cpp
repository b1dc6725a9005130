/*
 * Plays one song in a headless GameWorld. start() plans the takes, lets the caller change them,
 * installs the feed, puts the song in CurrentLevel and only then opens the scene. The run methods
 * step single frames and test their condition between them, with the limit measured on the
 * backend's clock. Song time, beats and controller are fetched from the app at each call, so they
 * follow the running game.
 */
#include "tests/game/e2e/song_run.h"

#include "engine/core/scene.h"
#include "engine/services/services.h"
#include "game/progress/current_level.h"
#include "game/songs/songs.h"

namespace game::e2e {

namespace {

GameWorldDef capableDevice() {
  GameWorldDef def;
  def.graphics.maxTextureSize = 16384;
  return def;
}

}  // namespace

SongRun::SongRun() : world_(capableDevice()) {
  dynamic_cast<engine::RecordingServices&>(engine::services()).info.processorCount = 8;
  // A fixed day, so that "first game of the day" does not depend on when the suite runs.
  engine::setLocalNowOverride(engine::LocalDateTime{2026, 3, 14, 12, 0, 0});
}

SongRun::~SongRun() {
  // The body runs before the members are destroyed, so the app is still there to uninstall from.
  if (feed_)
    feed_->uninstall(world_.app());
  engine::setLocalNowOverride(std::nullopt);
}

const SongData& SongRun::song(std::string_view songId) {
  Songs::initializeSynchronously();
  const SongData* song = Songs::getSongDataBySongId(songId);
  static const SongData none;
  return song ? *song : none;
}

bool SongRun::start(std::string_view songId, const sim::SimulatedPlayerDef& def,
                    const std::function<void(sim::SimulatedPlayer&)>& edit,
                    std::string_view scene) {
  player_.emplace(sim::SimulatedPlayer::forSong(song(songId), PlayerLevel::PLAYER_LEVEL_1, def));
  if (edit)
    edit(*player_);
  // A second start() takes the old player's feed out before the new one goes in.
  if (feed_)
    feed_->uninstall(world_.app());
  feed_ = sim::HeadlessFeed::install(world_.app(), world_.backend(), *player_,
                                     sim::gameMusic(world_.app()));
  CurrentLevel::songId = std::string(songId);
  return world_.open(scene);
}

bool SongRun::runUntil(const std::function<bool()>& done, double maxSeconds) {
  const double until = world_.backend().now() + maxSeconds;
  while (!done()) {
    // The condition is tested before the clock, so one met on the last frame still counts.
    if (world_.backend().now() >= until)
      return false;
    world_.app().runFrames(1);
  }
  return true;
}

bool SongRun::runUntilScene(std::string_view scene, double maxSeconds) {
  return runUntil([&] { return activeScene() == scene; }, maxSeconds);
}

bool SongRun::runUntilSongTime(double time, double maxSeconds) {
  return runUntil(
      [&] {
        const auto now = songTime();
        return now && *now >= time;
      },
      maxSeconds);
}

std::string SongRun::activeScene() {
  return world_.app().scenes().activeScene().name();
}

std::string SongRun::logTail(int count) {
  const auto& lines = world_.log().lines();
  std::string out;
  // Subtracting only when there are more lines than asked keeps the unsigned index from wrapping:
  // 30 lines with a count of 12 start at 18, 5 lines at 0.
  for (std::size_t i = lines.size() > static_cast<std::size_t>(count) ? lines.size() - count : 0;
       i < lines.size(); ++i)
    out += lines[i].text + "\n";
  return out;
}

std::optional<double> SongRun::songTime() {
  return sim::gameMusic(world_.app()).position();
}

GameViewController* SongRun::controller() {
  const auto found = world_.app().scenes().findObjectsOfType<GameViewController>();
  return found.empty() ? nullptr : found.front();
}

double SongRun::dueTime(const sim::Take& take) {
  const engine::rhythm::BeatTrack* beats = sim::gameMusic(world_.app()).beats();
  // Used while the game has no beat track; it needs the song id that start() leaves in
  // CurrentLevel.
  const engine::rhythm::BeatTrack fixed =
      sim::SimulatedPlayer::fixedTempoTrack(song(CurrentLevel::songId));
  return sim::SimulatedPlayer::entryTime(take.entry, beats ? *beats : fixed).value_or(0);
}

std::size_t takeAt(const sim::SimulatedPlayer& player, double fraction) {
  const auto& takes = player.takes();
  // A fraction of 1 over 20 takes gives 20, which the clamp brings back to 19.
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(takes.size()));
  return std::min(index, takes.size() - 1);
}

}  // namespace game::e2e
