// SongRun: one headless game played by the simulated player. It makes a capable device's
// GameWorld, plans the player on the song's chart, feeds it to the backend, opens the scene and
// runs frames on the headless clock until a condition holds. What the tests read back is what
// the game leaves: the scene that shows, CurrentLevel, the progress store and the log.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/gameplay/controller/game_view_controller.h"
#include "game/songs/song_data.h"
#include "tests/game/support/game_world.h"
#include "tests/support/simulated_player/headless_feed.h"
#include "tests/support/simulated_player/simulated_player.h"

namespace game::e2e {

class SongRun {
 public:
  SongRun();
  ~SongRun();

  GameWorld& world() { return world_; }
  /// The catalogue's record of `songId` (the catalogue is loaded on first use).
  static const SongData& song(std::string_view songId);

  /// Plans the player for `songId`, lets `edit` change its takes, and opens `scene` with the
  /// song in CurrentLevel. False when the scene did not open.
  bool start(std::string_view songId, const sim::SimulatedPlayerDef& def,
             const std::function<void(sim::SimulatedPlayer&)>& edit = {},
             std::string_view scene = "GameScene");
  sim::SimulatedPlayer& player() { return *player_; }

  /// Runs frames until `done` answers true; false when `maxSeconds` of clock passed first.
  bool runUntil(const std::function<bool()>& done, double maxSeconds);
  bool runUntilScene(std::string_view scene, double maxSeconds);
  /// Runs until the music has reached `songTime` seconds.
  bool runUntilSongTime(double songTime, double maxSeconds);

  std::string activeScene();
  /// The last `count` log lines, one a line, for failure messages.
  std::string logTail(int count = 12);
  /// The song position while the music plays.
  std::optional<double> songTime();
  /// The running game's controller, nullptr outside "GameScene".
  GameViewController* controller();
  /// When the take's entry is due, on the beat track of the running game.
  double dueTime(const sim::Take& take);

 private:
  GameWorld world_;
  std::optional<sim::SimulatedPlayer> player_;
  std::shared_ptr<sim::HeadlessFeed> feed_;
};

/// The index of the take `fraction` of the way through the chart's takes.
std::size_t takeAt(const sim::SimulatedPlayer& player, double fraction);

}  // namespace game::e2e
