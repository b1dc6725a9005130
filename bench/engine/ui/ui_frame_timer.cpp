// The same three frames as bench_engine_ui, timed by hand: the web build has no Google
// Benchmark, so this program runs there (under node) and natively alike. Five repetitions of
// 2,000 frames each; prints the median milliseconds per frame and the allocations per frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/engine/ui/menu_canvas.h"
#include "tests/support/allocation_counter.h"

namespace {

using engine::bench::MenuCanvas;

constexpr int REPETITIONS = 5;
constexpr int FRAMES = 2000;

void time(MenuCanvas& menu, const char* name, void (MenuCanvas::*frame)()) {
  for (int i = 0; i < 8; ++i)
    (menu.*frame)();
  std::vector<double> perFrame;
  long allocations = 0;
  for (int r = 0; r < REPETITIONS; ++r) {
    engine::test::startCountingAllocations();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i)
      (menu.*frame)();
    const auto end = std::chrono::steady_clock::now();
    allocations += engine::test::stopCountingAllocations();
    perFrame.push_back(std::chrono::duration<double, std::milli>(end - start).count() / FRAMES);
  }
  std::sort(perFrame.begin(), perFrame.end());
  std::printf("%-16s median %.4f ms/frame (min %.4f, max %.4f), %.2f allocations/frame\n", name,
              perFrame[REPETITIONS / 2], perFrame.front(), perFrame.back(),
              static_cast<double>(allocations) / (REPETITIONS * FRAMES));
}

}  // namespace

int main() {
  MenuCanvas menu;
  if (!menu.ready()) {
    std::printf("DejaVu or Font Awesome is not installed: nothing to time\n");
    return 1;
  }
  time(menu, "unchanged", &MenuCanvas::unchangedFrame);
  time(menu, "scrolling", &MenuCanvas::scrollingFrame);
  time(menu, "one label", &MenuCanvas::labelFrame);
  return 0;
}
