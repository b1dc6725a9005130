// 2,000 sprites in one frame (mixed sorting layers, one atlas) at 1080 × 1920: the CPU cost of
// collecting, sorting, batching and submitting the frame, and the GPU-inclusive cost with the
// frame finished (Mesa's software renderer here). Counters: draw calls and sprites.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/render.h"

namespace {

using namespace engine;

// The app is declared after the window, so it is destroyed first, while the window and its
// renderer still exist.
struct Frame {
  std::unique_ptr<SdlWindow> window;
  HeadlessApp app;
};

Frame& frame() {
  // The scene is built once, on the first call, and both benchmarks share it, so they time the
  // same 2,000 sprites.
  static Frame f = [] {
    // SDL reads this when it chooses its video driver, so it has to be set before the window is
    // opened. The offscreen driver needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Frame made;
    made.window = SdlWindow::open({"bench", 1080, 1920, false, false, false});
    made.app = makeHeadlessApp();
    auto& cam = SceneObject::create("Camera");
    cam.setLocalPosition({0, 0, -10});
    cam.addComponent<Camera>().setOrthographicSize(9.6f);
    Image pixels = Image::filled(256, 256, {1, 1, 1, 1});
    auto texture = Texture::fromImage(pixels);
    auto atlas = SpriteAtlas::fromJson(R"({"texture": "bench.png", "sprites": {
        "a": {"x": 0, "y": 0, "w": 64, "h": 64}, "b": {"x": 64, "y": 0, "w": 64, "h": 64},
        "c": {"x": 0, "y": 64, "w": 128, "h": 128}}})",
                                       texture, "bench");
    const char* layers[] = {"Stars", "Dots", "Default", "Pad"};
    const char* names[] = {"a", "b", "c"};
    // The fixed seed gives the same positions and colours on each run, which keeps results
    // comparable.
    Random random(7);
    for (int i = 0; i < 2000; ++i) {
      auto& o = SceneObject::create("Sprite");
      o.setLocalPosition(
          {random.range(-5.0f, 5.0f), random.range(-9.0f, 9.0f), random.range(0.0f, 200.0f)});
      auto& r = o.addComponent<SpriteRenderer>();
      // Picture and order both follow i % 3 and the layer follows i % 4, giving 12 combinations in
      // turn. Sprite 5, for example, gets "c", the layer "Dots" and order 2.
      r.setSprite(atlas->sprite(names[i % 3]));
      r.setSortingLayer(layers[i % 4]);
      r.setSortingOrder(i % 3);
      r.setColor({random.value(), random.value(), random.value(), 0.8f});
    }
    // Without a window the scene is still built; the benchmarks test the window themselves and
    // skip.
    if (made.window)
      made.window->renderer().attach(*made.app.app);
    return made;
  }();
  return f;
}

void report(benchmark::State& state, const Renderer& renderer) {
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  state.counters["sprites"] = renderer.stats().sprites;
}

void BM_FinishedFrame2000Sprites(benchmark::State& state) {
  Frame& f = frame();
  if (!f.window) {
    state.SkipWithError("no GL ES context");
    return;
  }
  Renderer& renderer = f.window->renderer();
  for (auto _ : state) {
    renderer.renderFrame(f.app.app->scenes());
    // Blocks until the submitted GL commands are done, so the drawing itself falls inside the
    // measured time.
    gl::glFinish();
  }
  report(state, renderer);
}
BENCHMARK(BM_FinishedFrame2000Sprites)->Unit(benchmark::kMillisecond);

void BM_BuildAndSubmit2000Sprites(benchmark::State& state) {
  Frame& f = frame();
  if (!f.window) {
    state.SkipWithError("no GL ES context");
    return;
  }
  Renderer& renderer = f.window->renderer();
  for (auto _ : state)
    renderer.renderFrame(f.app.app->scenes());
  report(state, renderer);
  // Presents after the timing loop, so the cost of the swap stays out of the result.
  f.window->swap();
}
BENCHMARK(BM_BuildAndSubmit2000Sprites)->Unit(benchmark::kMillisecond);

}  // namespace
