// Engine core costs: a frame with 10,000 updating components, a frame resuming 10,000 waiting
// routines, and one preference write to the SQLite store.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/app.h"
#include "engine/platform/headless/headless.h"
#include "engine/storage/sqlite_preference_store.h"

namespace {

// The smallest useful update: one read of the frame time and one addition, so the engine's cost of
// calling it weighs most.
struct Spinner : engine::Component {
  float angle = 0;
  void update() override { angle += engine::time().deltaTime(); }
};

// Has no behaviour of its own; it is there to own the routines.
struct Waiter : engine::Component {};

// Counts one resume and waits for the next frame, without end. The counter belongs to the caller
// and must live as long as the routine is being resumed.
engine::Routine everyFrame(int* counter) {
  for (;;) {
    ++*counter;
    co_await engine::nextFrame();
  }
}

void BM_UpdateTenThousandComponents(benchmark::State& state) {
  engine::HeadlessApp h = engine::makeHeadlessApp();
  engine::SceneObject& root = engine::SceneObject::create("Root");
  for (int i = 0; i < 10000; ++i) {
    engine::SceneObject::create("Spinner", &root).addComponent<Spinner>();
  }
  // An untimed first step, so that start-up work for the new components is not measured.
  h.app->step();
  for (auto _ : state)
    h.app->step();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_UpdateTenThousandComponents)->Unit(benchmark::kMicrosecond);

void BM_ResumeTenThousandRoutines(benchmark::State& state) {
  engine::HeadlessApp h = engine::makeHeadlessApp();
  auto& host = engine::SceneObject::create("Host").addComponent<Waiter>();
  int counter = 0;
  for (int i = 0; i < 10000; ++i)
    host.startRoutine(everyFrame(&counter));
  // Steps once before timing, so the loop measures routines that are already waiting for a frame.
  h.app->step();
  for (auto _ : state)
    h.app->step();
  // Keeps the count, and with it the routines' work, from being optimised away.
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ResumeTenThousandRoutines)->Unit(benchmark::kMicrosecond);

void BM_PreferenceWrite(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "flickbeat_bench_prefs";
  // Removes what an interrupted run may have left, so the store starts out empty.
  std::filesystem::remove_all(dir);
  auto store = engine::openSqlitePreferenceStore(dir / "prefs.sqlite");
  // Goes up with each write, so no write repeats the value already stored.
  int value = 0;
  for (auto _ : state)
    store->setInt("game_progress_hearts", ++value);
  // Closes the store before its directory is deleted.
  store.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferenceWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
