#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_tree.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {
// Kept by the canvases themselves, so the UI finds them without searching the scene.
std::vector<Canvas*>& registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

Canvas::Canvas() = default;

Canvas::~Canvas() {
  std::erase(registry(), this);
}

const std::vector<Canvas*>& Canvas::awakeCanvases() {
  return registry();
}

void Canvas::awake() {
  RectTransform::of(object());
  registry().push_back(this);
  UiSystem::current();  // the first canvas brings the UI into the frame
}

bool Canvas::isRoot() const {
  for (const SceneObject* o = object().parent(); o; o = o->parent()) {
    if (o->getComponent<Canvas>())
      return false;
  }
  return true;
}

CanvasTree& Canvas::tree() {
  if (!tree_)
    tree_ = std::make_unique<CanvasTree>(object());
  return *tree_;
}

RectTransform& Canvas::rectTransform() const {
  return RectTransform::of(object());
}

float Canvas::scaleFactorFor(Vec2 screen) const {
  const float logWidth = std::log2(screen.x / REFERENCE_RESOLUTION.x);
  const float logHeight = std::log2(screen.y / REFERENCE_RESOLUTION.y);
  return std::exp2(lerp(logWidth, logHeight, match_));
}

void Canvas::fitScreen(Vec2 screen) {
  if (screen.x <= 0 || screen.y <= 0)
    return;
  scale_ = scaleFactorFor(screen);
  RectTransform& rt = rectTransform();
  rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.setPivot({0.5f, 0.5f});
  rt.setSizeDelta(screen / scale_);
  SceneObject& o = object();
  // A nested canvas lives in its parent's units; only a root canvas maps onto the screen.
  if (o.parent())
    return;
  o.setLocalPosition({screen.x / 2, screen.y / 2, 0});
  o.setLocalScale({scale_, scale_, 1});
  o.setLocalEulerAngles({0, 0, 0});
}

}  // namespace engine::ui
