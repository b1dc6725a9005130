// The game frame of bench_game_frame, timed by hand so that it runs compiled to wasm under
// node as well as natively: "GameScene" playing a long song under the simulated player, the
// scheduler kept at 40 live rows, the judge, the detectors fed at 60 Hz, the player figure,
// the background and the feedback (drawing excluded). Five runs of 500 frames after a warm-up;
// prints the median milliseconds per frame, the runs' spread and the slowest single frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/scene.h"
#include "engine/services/services.h"
#include "game/gameplay/controller/game_view_controller.h"
#include "game/gameplay/judge/scrolling_game_manager.h"
#include "game/progress/current_level.h"
#include "game/songs/songs.h"
#include "tests/game/support/game_world.h"
#include "tests/support/simulated_player/headless_feed.h"
#include "tests/support/simulated_player/simulated_player.h"

namespace {

constexpr char SONG[] = "Tidewater";  // the longest of the catalogue's steady songs
constexpr int LIVE_ROWS = 40;
constexpr double WARM_UP_SONG_SECONDS = 20;
constexpr int RUNS = 5;
constexpr int FRAMES = 500;  // 5 × 500 frames: 42 s of a song that lasts over two minutes

using Clock = std::chrono::steady_clock;

game::GameViewController* findController(game::GameWorld& world) {
  const auto found = world.app().scenes().findObjectsOfType<game::GameViewController>();
  return found.empty() ? nullptr : found.front();
}

// Extra separator rows over the coming eight beats, as a dense chart would have them; untimed.
void topUpRows(game::GameViewController& controller, int& extraBeat) {
  game::ScrollingUIManager& track = *controller.scGameManager->scUIManager;
  const float now = controller.scGameManager->currentAudioTime;
  const float ahead = track.currentBeatDuration * 8;
  for (int i = track.getScrollingNodeCount(); i < LIVE_ROWS; ++i)
    track.addEmptyMeasure(extraBeat++, now + ahead * static_cast<float>(i % 16) / 16);
}

}  // namespace

int main() {
  game::GameWorldDef def;
  def.graphics.maxTextureSize = 16384;
  game::GameWorld world(def);
  dynamic_cast<engine::RecordingServices&>(engine::services()).info.processorCount = 8;
  game::Songs::initializeSynchronously();
  const game::SongData* song = game::Songs::getSongDataBySongId(SONG);
  if (!song) {
    std::printf("no song %s under the asset root ($FLICKBEAT_ASSET_ROOT): nothing to time\n", SONG);
    return 1;
  }
  auto player = game::sim::SimulatedPlayer::forSong(*song, game::PlayerLevel::PLAYER_LEVEL_1, {});
  auto feed = game::sim::HeadlessFeed::install(world.app(), world.backend(), player,
                                               game::sim::gameMusic(world.app()));
  game::CurrentLevel::songId = SONG;
  world.open("GameScene");
  const auto music = game::sim::gameMusic(world.app());
  world.app().runUntil([&] { return music.position().value_or(0) >= WARM_UP_SONG_SECONDS; },
                       60 * 120);
  game::GameViewController* controller = findController(world);
  if (!controller || !controller->scGameManager || !controller->scGameManager->isSetup) {
    std::printf("the game did not start\n");
    return 1;
  }
  int extraBeat = 100000;  // beats of the extra rows, far from the song's own
  std::vector<double> perFrame;
  double slowest = 0;
  for (int run = 0; run < RUNS; ++run) {
    double total = 0;
    for (int i = 0; i < FRAMES; ++i) {
      topUpRows(*controller, extraBeat);
      const Clock::time_point start = Clock::now();
      world.app().runFrames(1);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      total += ms;
      slowest = std::max(slowest, ms);
    }
    perFrame.push_back(total / FRAMES);
  }
  feed->uninstall(world.app());
  std::sort(perFrame.begin(), perFrame.end());
  std::printf("game frame: median %.4f ms/frame (runs %.4f to %.4f), slowest frame %.3f ms\n",
              perFrame[RUNS / 2], perFrame.front(), perFrame.back(), slowest);
  return 0;
}
