// A canvas like the main menu's, for the UI's benchmarks: a masked scroll view of 200 song rows,
// each a cover image, a title and an artist label, three hearts and a price button, on a
// headless App at 1080 x 1920. The frames the benchmarks time are defined here, so the Google
// Benchmark program and the self-timed one (the web build's) time the same work.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/headless/headless.h"
#include "engine/ui/ui.h"

namespace engine::bench {

class MenuCanvas {
 public:
  static constexpr int ROWS = 200;

  /// Builds the canvas and draws it a few times, so what follows is warm.
  MenuCanvas();
  ~MenuCanvas();
  /// False when the fonts (Debian's DejaVu and Font Awesome) are not installed.
  bool ready() const { return ready_; }

  /// The UI's work in one frame with nothing changed: the layout pass after input, the
  /// pointer events, the layout pass after late update, and the canvas's draw list.
  void unchangedFrame();
  /// A wheel step on the scroll view (down, then back up), then the frame.
  void scrollingFrame();
  /// One visible label's text changes, then the frame.
  void labelFrame();
  /// What the last frame's draw list took.
  const ui::CanvasRenderer::Stats& stats() const { return renderer_.stats(); }

 private:
  void build();
  void frame();

  HeadlessApp app_;
  std::filesystem::path assets_;
  std::filesystem::path previousAssets_;
  ui::CanvasRenderer renderer_;
  ui::Canvas* canvas_ = nullptr;
  ui::ScrollRect* scroll_ = nullptr;
  ui::Text* label_ = nullptr;
  std::vector<std::shared_ptr<const Sprite>> sprites_;
  int frames_ = 0;
  bool ready_ = false;
};

}  // namespace engine::bench
