// Tween update costs: one frame advancing 5,000 running tweens (values through setters, and
// scene-object moves), and 2,500 running two-step sequences; an empty frame for reference.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"
#include "engine/tween/tween.h"

namespace {

constexpr int TWEENS = 5000;
constexpr int SEQUENCES = 2500;

// A headless App whose tween pool has the game's capacity; cleaned up on the way out.
struct Bench {
  // Being a member, the app exists before the constructor body sets the capacity, and is still
  // alive when the destructor body resets the tweens.
  engine::HeadlessApp h = engine::makeHeadlessApp();
  Bench() { engine::tween::setCapacity(TWEENS, SEQUENCES); }
  ~Bench() { engine::tween::resetForTests(); }
};

void BM_EmptyFrame(benchmark::State& state) {
  Bench b;
  // One step before the timing keeps first-frame work out of the measurement.
  b.h.app->step();
  for (auto _ : state)
    b.h.app->step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameWithFiveThousandValueTweens(benchmark::State& state) {
  Bench b;
  // The setters hold a reference to this vector, so it is sized once up front and has to outlive
  // the steps below.
  std::vector<float> values(TWEENS);
  for (int i = 0; i < TWEENS; ++i) {
    // Durations run from 1 to 7 seconds (i = 6 gives 7, i = 7 gives 1 again), so the tweens do not
    // all turn round in the same frame. Looping without end keeps the full number running however
    // many frames are timed.
    engine::tween::to(0, 1, 1 + i % 7, [&values, i](float v) {
      values[i] = v;
    }).setLoops(-1, engine::LoopType::YOYO);
  }
  b.h.app->step();
  for (auto _ : state) {
    b.h.app->step();
    // Makes the compiler treat the written values as used, so the writes are not optimised away.
    benchmark::DoNotOptimize(values.data());
  }
  // Counts tweens, not frames, so the reported rate is tween updates per second.
  state.SetItemsProcessed(state.iterations() * TWEENS);
}
BENCHMARK(BM_FrameWithFiveThousandValueTweens)->Unit(benchmark::kMicrosecond);

void BM_FrameWithFiveThousandObjectMoves(benchmark::State& state) {
  Bench b;
  engine::SceneObject& root = engine::SceneObject::create("Root");
  for (int i = 0; i < TWEENS; ++i) {
    // The dots share one parent, and the tweens move their local positions under it.
    engine::SceneObject& dot = engine::SceneObject::create("Dot", &root);
    engine::tween::localMove(dot, {1, 2, 0}, 1 + i % 7).setLoops(-1, engine::LoopType::YOYO);
  }
  b.h.app->step();
  for (auto _ : state)
    b.h.app->step();
  state.SetItemsProcessed(state.iterations() * TWEENS);
}
BENCHMARK(BM_FrameWithFiveThousandObjectMoves)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTwentyFiveHundredSequences(benchmark::State& state) {
  Bench b;
  std::vector<float> values(SEQUENCES);
  for (int i = 0; i < SEQUENCES; ++i) {
    // Both steps write the same slot through copies of this setter. The value goes from 0 to 1 and
    // back to 0, so a new loop starts where the last one ended.
    auto set = [&values, i](float v) { values[i] = v; };
    // Two tweens in each of 2,500 sequences make 5,000, matching the capacity Bench sets.
    engine::tween::sequence()
        .append(engine::tween::to(0, 1, 0.5f, set))
        .append(engine::tween::to(1, 0, 0.5f, set))
        .setLoops(-1);
  }
  b.h.app->step();
  for (auto _ : state) {
    b.h.app->step();
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * SEQUENCES);
}
BENCHMARK(BM_FrameWithTwentyFiveHundredSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
