#include "engine/ui/raycaster.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

const std::string& RaycastResult::tag() const {
  return object->tag();
}

std::vector<Canvas*> canvasesInDrawOrder() {
  std::vector<Canvas*> canvases;
  for (Canvas* c : app().scenes().findObjectsOfType<Canvas>()) {
    // Nested canvases draw with their parent's tree.
    bool nested = false;
    for (const SceneObject* o = c->object().parent(); o && !nested; o = o->parent())
      nested = o->getComponent<Canvas>() != nullptr;
    if (c->enabled() && !nested)
      canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder() < b->sortingOrder();
  });
  return canvases;
}

namespace {
void collect(const SceneObject& object, std::vector<Graphic*>& out) {
  if (!object.alive() || !object.activeSelf())
    return;
  for (Graphic* g : object.getComponents<Graphic>()) {
    if (g->enabled())
      out.push_back(g);
  }
  for (const SceneObject* child : object.children())
    collect(*child, out);
}

bool insideMasks(const SceneObject& object, Vec2 point) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    const RectMask* mask = o->getComponent<RectMask>();
    const RectTransform* rt = o->getComponent<RectTransform>();
    if (mask && mask->enabled() && rt && !rt->containsScreenPoint(point))
      return false;
  }
  return true;
}
}  // namespace

std::vector<Graphic*> graphicsInDrawOrder(const Canvas& canvas) {
  std::vector<Graphic*> out;
  collect(canvas.object(), out);
  return out;
}

std::vector<RaycastResult> Raycaster::raycastAll(Vec2 point) const {
  std::vector<RaycastResult> hits;
  auto canvases = canvasesInDrawOrder();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    if (!(*c)->object().activeInHierarchy())
      continue;
    auto graphics = graphicsInDrawOrder(**c);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      SceneObject& o = (*g)->object();
      if ((*g)->raycastTarget() && (*g)->rectTransform().containsScreenPoint(point) &&
          CanvasGroup::blocksRaycastsAt(o) && insideMasks(o, point))
        hits.push_back({&o, *g, *c});
    }
  }
  return hits;
}

bool Raycaster::anyTagged(Vec2 point, const std::string& tag) const {
  const auto hits = raycastAll(point);
  return std::any_of(hits.begin(), hits.end(),
                     [&](const RaycastResult& r) { return r.tag() == tag; });
}

}  // namespace engine::ui
