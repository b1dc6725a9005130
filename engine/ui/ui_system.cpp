#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine::ui {

namespace {
// The App's stage callbacks own the system; it ends with the App.
std::weak_ptr<UiSystem> installed;
App* installedOn = nullptr;
}  // namespace

UiSystem::UiSystem(App& app) : app_(&app) {}

UiSystem::~UiSystem() {
  if (renderer_ && Renderer::current() == renderer_)
    renderer_->removeOverlay(overlayId_);
}

void UiSystem::attachToRenderer(const std::weak_ptr<UiSystem>& self) {
  Renderer* renderer = Renderer::current();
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
  SceneManager& scenes = app_->scenes();
  const ScreenSize pixels = screenSize();
  const Vec2 screen{static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
  for (Canvas* c : scenes.findObjectsOfType<Canvas>())
    c->fitScreen(screen);
  // Deepest groups first, so a list's rows have their sizes before the list sums them.
  auto groups = scenes.findObjectsOfType<VerticalLayoutGroup>();
  auto depth = [](const VerticalLayoutGroup* g) {
    int d = 0;
    for (const SceneObject* o = g->object().parent(); o; o = o->parent())
      ++d;
    return d;
  };
  std::stable_sort(groups.begin(), groups.end(),
                   [&](auto* a, auto* b) { return depth(a) > depth(b); });
  for (VerticalLayoutGroup* g : groups)
    g->layoutChildren();
  for (RectTransform* rt : scenes.findObjectsOfType<RectTransform>(true))
    rt->sync();
}

}  // namespace engine::ui
