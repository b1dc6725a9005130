// UiSystem: the UI's part of the frame, one per App, brought in by the first Canvas (or by
// current()). Right after input it lays the UI out and hands the pointer input to the event
// system, so button handlers run before update(); after lateUpdate() it lays out again
// (canvases fitted to the screen, vertical layouts, anchors), so the render sees this frame;
// when a renderer exists it draws the canvases as its overlay, after the world.
#pragma once

#include <memory>

#include "engine/ui/canvas_renderer.h"
#include "engine/ui/event_system.h"

namespace engine {
class App;
}  // namespace engine

namespace engine::ui {

class UiSystem {
 public:
  /// The current App's UI, installed into its frame on first use.
  static UiSystem& current();
  ~UiSystem();

  EventSystem& events() { return events_; }
  /// Fits the canvases to the screen, runs the vertical layouts and re-anchors every element
  /// under a canvas. Allocates nothing while the hierarchy stays the same.
  void layout();

 private:
  explicit UiSystem(App& app);
  /// Joins the renderer's overlays once one exists (the platform may create it late).
  void attachToRenderer(const std::weak_ptr<UiSystem>& self);

  App* app_;
  EventSystem events_;
  CanvasRenderer canvasRenderer_;
  Renderer* renderer_ = nullptr;
  int overlayId_ = 0;
};

}  // namespace engine::ui
