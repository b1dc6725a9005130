// The UI's frame on a canvas like the main menu's (menu_canvas.h): nothing changed, the list
// scrolling, one label's text changing. Counters: heap allocations per frame (0 once warm),
// pictures built and quads drawn by the last frame.
#include <benchmark/benchmark.h>

#include "bench/engine/ui/menu_canvas.h"
#include "tests/support/allocation_counter.h"

namespace {

using engine::bench::MenuCanvas;

MenuCanvas& menu() {
  static MenuCanvas canvas;
  return canvas;
}

void run(benchmark::State& state, void (MenuCanvas::*frame)()) {
  MenuCanvas& m = menu();
  if (!m.ready()) {
    state.SkipWithError("DejaVu or Font Awesome is not installed");
    return;
  }
  for (int i = 0; i < 8; ++i)
    (m.*frame)();
  engine::test::startCountingAllocations();
  for (auto _ : state)
    (m.*frame)();
  const long allocations = engine::test::stopCountingAllocations();
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["geometries"] = m.stats().geometries;
  state.counters["quads"] = m.stats().quads;
}

void BM_UnchangedFrame(benchmark::State& state) {
  run(state, &MenuCanvas::unchangedFrame);
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

void BM_ScrollingFrame(benchmark::State& state) {
  run(state, &MenuCanvas::scrollingFrame);
}
BENCHMARK(BM_ScrollingFrame)->Unit(benchmark::kMicrosecond);

void BM_OneLabelFrame(benchmark::State& state) {
  run(state, &MenuCanvas::labelFrame);
}
BENCHMARK(BM_OneLabelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
