// Autoplay: whole songs played headless through the real scenes ("LoadingScene", "GameScene",
// the game-over overlay, "EndGame") by the simulated player, whose motion traces reach the game
// through the headless backend's acceleration queue: the detectors judge them, never a call
// into the judge. One Autoplay keeps one App for every song it plays, as a player's session
// would. Start at play(); SongReport is what it leaves.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless_backend.h"
#include "tests/support/simulated_player/simulated_player.h"
#include "tools/autoplay/frame_times.h"
#include "tools/autoplay/judgement_tally.h"

namespace game::autoplay {

struct AutoplayDef {
  sim::SimulatedPlayerDef player{};
  /// Continues the player takes per song when the overlay offers one (paid in diamonds; the
  /// player is given what the balance lacks).
  int continues = 1;
  /// Seconds of game clock a song may take from the loading scene to the results.
  double maxSeconds = 600;
  /// Keeps the game's log lines (for --verbose); otherwise they are dropped after each song.
  bool keepLog = false;
};

/// What one song left: the result, the judgements, the frames, and whatever went wrong.
struct SongReport {
  std::string songId;
  int hearts = 0;
  float accuracy = 0;  ///< 0 to 1
  Judgements judgements;
  int continues = 0;
  FramePercentiles frames;  ///< milliseconds of wall time per App frame
  double gameSeconds = 0;   ///< seconds of game clock from the first frame to the results
  /// Empty when the song reached the results with no error line logged.
  std::vector<std::string> faults;
};

class Autoplay {
 public:
  /// An App on the headless backend with the game registered. The preference store and the
  /// platform services are the ones installed when it is made (makeHeadlessApp's unless the
  /// caller installs others afterwards).
  explicit Autoplay(const AutoplayDef& def = {});
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  /// Plays `songId` from the loading scene to the results. `edit` may change the planned takes
  /// (and again after each continue, when the takes are planned anew).
  SongReport play(std::string_view songId,
                  const std::function<void(sim::SimulatedPlayer&)>& edit = {});

  engine::App& app() { return *app_; }
  engine::HeadlessBackend& backend() { return *backend_; }
  const AutoplayDef& def() const { return def_; }
  /// The game's log lines of the last song (all of them when keepLog is set).
  const std::vector<engine::LogLine>& logLines() const { return log_.lines(); }

 private:
  void playFrames(SongReport& report, sim::SimulatedPlayer& player, const SongData& song,
                  const std::function<void(sim::SimulatedPlayer&)>& edit);
  bool takeContinue(SongReport& report, sim::SimulatedPlayer& player, const SongData& song,
                    const std::function<void(sim::SimulatedPlayer&)>& edit);

  AutoplayDef def_;
  engine::LogCapture log_;
  std::unique_ptr<engine::App> app_;
  engine::HeadlessBackend* backend_ = nullptr;
};

/// The ids of the songs the catalogue lists, tier by tier.
std::vector<std::string> catalogueSongIds();
/// The three short songs, in tier order.
std::vector<std::string> shortSongIds();

}  // namespace game::autoplay
