/*
 * Hooks the UI into the App's frame through two stage callbacks and one renderer overlay. The
 * callbacks own the system, while the overlay and the file-level record hold it weakly, so neither
 * prolongs its life. Pointer input is processed straight after a layout, so events meet up-to-date
 * rectangles.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/app.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_tree.h"

namespace engine::ui {

namespace {
// The App's stage callbacks own the system; it ends with the App.
std::weak_ptr<UiSystem> installed;
App* installedOn = nullptr;
}  // namespace

UiSystem::UiSystem(App& app) : app_(&app) {}

UiSystem::~UiSystem() {
  // The stored pointer is compared before it is used, so a renderer that is no longer current is
  // never dereferenced.
  if (renderer_ && Renderer::current() == renderer_)
    renderer_->removeOverlay(overlayId_);
}

void UiSystem::attachToRenderer(const std::weak_ptr<UiSystem>& self) {
  Renderer* renderer = Renderer::current();
  // This runs every LATE_UPDATE; the comparison stops the same renderer from getting another
  // overlay each frame.
  if (!renderer || renderer == renderer_)
    return;
  renderer_ = renderer;
  overlayId_ = renderer->addOverlay([self](Renderer& r) {
    if (auto system = self.lock())
      system->canvasRenderer_.draw(r);
  });
}

UiSystem& UiSystem::current() {
  App& a = app();
  // A system that is still alive but belongs to another App is not reused.
  if (auto system = installed.lock(); system && installedOn == &a)
    return *system;
  std::shared_ptr<UiSystem> system(new UiSystem(a));
  a.addStageCallback(Stage::AFTER_INPUT, [system] {
    system->layout();
    system->events_.process(system->app_->input());
  });
  const std::weak_ptr<UiSystem> weak = system;
  a.addStageCallback(Stage::LATE_UPDATE, [system, weak] {
    system->layout();
    system->attachToRenderer(weak);
  });
  installed = system;
  installedOn = &a;
  return *system;
}

void UiSystem::layout() {
  const ScreenSize pixels = screenSize();
  const Vec2 screen{static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
  const auto& canvases = Canvas::awakeCanvases();
  for (Canvas* c : canvases) {
    if (c->alive() && c->object().activeInHierarchy())
      c->fitScreen(screen);
  }
  // Each root canvas lays out its whole tree, nested canvases and inactive elements included.
  for (Canvas* c : canvases) {
    if (c->alive() && c->isRoot())
      c->tree().layout();
  }
}

}  // namespace engine::ui
