// One frame of the game screen at 1080 × 1920 on a capable device: the background's gradients
// and 27 tiles, the player figure with its 64 bars and beat lights, 40 dots in perspective, the
// ramp with its masks, the speed streaks, the hearts and a judgement word. Measured: our CPU
// time to collect, sort, batch and submit the frame (the benchmark thread's CPU time; Mesa's
// rasteriser works on threads of its own), and the draw calls per pass.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/renderer.h"
#include "engine/services/services.h"
#include "game/foundation/asset_loader.h"
#include "game/scenes/showcase_scene.h"
#include "game/visual/back_dot.h"
#include "game/visual/front_dot.h"
#include "game/visual/left_dot.h"
#include "game/visual/right_dot.h"
#include "game/visual/up_dot.h"
#include "tests/game/support/game_world.h"

namespace {

// The showcase's own six dots and as many more down the ramp.
constexpr int EXTRA_DOTS = 34;
// Into the showcase's second cycle: the figure in, a word showing, the streaks playing.
constexpr double SHOW_SECONDS = 14.4;

struct Frame {
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<game::GameWorld> world;
  std::vector<std::shared_ptr<game::ScrollingDot>> dots;
};

std::shared_ptr<game::ScrollingDot> makeDot(int i, engine::SceneObject& track) {
  switch (i % 5) {
    case 0:
      return std::make_shared<game::FrontDot>(track);
    case 1:
      return std::make_shared<game::BackDot>(track);
    case 2:
      return std::make_shared<game::LeftDot>(track);
    case 3:
      return std::make_shared<game::RightDot>(track);
    default:
      return std::make_shared<game::UpDot>(track);
  }
}

// Rows from the player line up the ramp, smaller and flatter the farther they are.
void addDots(Frame& f) {
  engine::SceneObject& track = engine::SceneObject::create("BenchTrack");
  const float top = game::AssetLoader::rampStartPositionY;
  const float bottom = -top * 0.6f;
  for (int i = 0; i < EXTRA_DOTS; ++i) {
    auto dot = makeDot(i, track);
    const float along = static_cast<float>(i) / EXTRA_DOTS;
    const float scale = 1.15f * (1 - along) * (1 - along) + 0.1f;
    dot->setPosition((i % 3 - 1) * 0.6f, bottom + (top - bottom) * along);
    dot->setScale(scale, 0.25f * scale + 0.6f * scale * scale);
    if (dot->usePerspectiveShader)
      dot->setPerspectiveAmount(0.8f * (1 - along));
    f.dots.push_back(std::move(dot));
  }
}

Frame& frame() {
  static Frame f = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Frame made;
    made.window = engine::SdlWindow::open({"bench", 1080, 1920, false, false, false});
    game::GameWorldDef def;
    def.graphics.maxTextureSize = 16384;
    made.world = std::make_unique<game::GameWorld>(def);
    dynamic_cast<engine::RecordingServices&>(engine::services()).info.processorCount = 8;
    if (!made.window)
      return made;
    made.window->renderer().attach(made.world->app());
    made.world->open(game::SHOWCASE_SCENE);
    made.world->app().runUntil([&] { return made.world->backend().now() >= SHOW_SECONDS; },
                               60 * 60);
    addDots(made);
    made.world->app().runFrames(1);
    return made;
  }();
  return f;
}

void BM_VisualFrameBuildAndSubmit(benchmark::State& state) {
  Frame& f = frame();
  if (!f.window) {
    state.SkipWithError("no GL ES context");
    return;
  }
  engine::Renderer& renderer = f.window->renderer();
  for (auto _ : state)
    renderer.renderFrame(f.world->app().scenes());
  const engine::FrameStats& stats = renderer.stats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["quads"] = stats.sprites;
  for (const engine::PassStats& pass : stats.passes)
    state.counters["calls:" + pass.name] = pass.drawCalls;
  f.window->swap();
}
BENCHMARK(BM_VisualFrameBuildAndSubmit)->Unit(benchmark::kMillisecond);

}  // namespace
