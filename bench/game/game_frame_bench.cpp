// One full game frame, headless, on a capable device: "GameScene" playing a long song under the
// simulated player, with the scheduler kept at 40 live rows, the judge and its audio clock, the
// detectors of the open windows fed at 60 Hz, the player figure, the background and the
// in-game feedback. Drawing is not included (bench_game_visual_frame measures that). Each
// iteration is one App frame of 1/60 s; the rows are topped up between frames, untimed.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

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

constexpr char SONG[] = "Tidewater";  // the longest song of the catalogue's steady ones
constexpr int LIVE_ROWS = 40;
constexpr double WARM_UP_SONG_SECONDS = 20;
constexpr int FRAMES = 3000;  // 50 s of a song that lasts well over two minutes

struct Game {
  std::unique_ptr<game::GameWorld> world;
  std::optional<game::sim::SimulatedPlayer> player;
  std::shared_ptr<game::sim::HeadlessFeed> feed;
  game::GameViewController* controller = nullptr;
  int extraBeat = 100000;  // beats of the extra rows, far from the song's own
};

game::GameViewController* findController(game::GameWorld& world) {
  const auto found = world.app().scenes().findObjectsOfType<game::GameViewController>();
  return found.empty() ? nullptr : found.front();
}

Game& game() {
  static Game g = [] {
    Game made;
    game::GameWorldDef def;
    def.graphics.maxTextureSize = 16384;
    made.world = std::make_unique<game::GameWorld>(def);
    dynamic_cast<engine::RecordingServices&>(engine::services()).info.processorCount = 8;
    game::Songs::initializeSynchronously();
    const game::SongData* song = game::Songs::getSongDataBySongId(SONG);
    if (!song)
      return made;
    made.player.emplace(
        game::sim::SimulatedPlayer::forSong(*song, game::PlayerLevel::PLAYER_LEVEL_1, {}));
    made.feed =
        game::sim::HeadlessFeed::install(made.world->app(), made.world->backend(), *made.player,
                                         game::sim::gameMusic(made.world->app()));
    game::CurrentLevel::songId = SONG;
    made.world->open("GameScene");
    const auto music = game::sim::gameMusic(made.world->app());
    made.world->app().runUntil([&] { return music.position().value_or(0) >= WARM_UP_SONG_SECONDS; },
                               60 * 120);
    made.controller = findController(*made.world);
    return made;
  }();
  return g;
}

// Extra separator rows spread over the coming eight beats, as a dense chart would have them.
void topUpRows(Game& g) {
  game::ScrollingUIManager& track = *g.controller->scGameManager->scUIManager;
  const float now = g.controller->scGameManager->currentAudioTime;
  const float ahead = track.currentBeatDuration * 8;
  for (int i = track.getScrollingNodeCount(); i < LIVE_ROWS; ++i)
    track.addEmptyMeasure(g.extraBeat++, now + ahead * static_cast<float>(i % 16) / 16);
}

void BM_GameFrame(benchmark::State& state) {
  Game& g = game();
  if (!g.controller || !g.controller->scGameManager || !g.controller->scGameManager->isSetup) {
    state.SkipWithError("the game did not start");
    return;
  }
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    topUpRows(g);
    rows += g.controller->scGameManager->scUIManager->getScrollingNodeCount();
    state.ResumeTiming();
    g.world->app().runFrames(1);
  }
  state.counters["liveRows"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->Iterations(FRAMES);

}  // namespace
