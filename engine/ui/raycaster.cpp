/*
 * Finds which graphics lie under a screen point. Active root canvases are gathered and sorted back
 * to front, each canvas's object tree is walked depth-first into a list in drawing order, and
 * raycastAll reads both lists backwards so that the front hit comes first. A graphic is hit when
 * it accepts raycasts, its rectangle holds the point, its canvas groups let raycasts through and
 * no enclosing mask cuts the point off.
 */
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
  canvasesInDrawOrder(canvases);
  return canvases;
}

void canvasesInDrawOrder(std::vector<Canvas*>& out) {
  out.clear();
  // Nested canvases draw with their parent's tree.
  for (Canvas* c : Canvas::awakeCanvases()) {
    if (c->alive() && c->enabled() && c->object().activeInHierarchy() && c->isRoot())
      out.push_back(c);
  }
  // The active scene's canvases before the persistent scene's at the same order.
  const Scene* persistent = &app().scenes().persistentScene();
  // Stability matters: canvases that compare as equal keep their awake order. Read backwards, a
  // persistent canvas at order 0 is hit before a scene canvas at order 0, but after one at order
  // 1.
  std::stable_sort(out.begin(), out.end(), [&](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder())
      return a->sortingOrder() < b->sortingOrder();
    return &a->object().scene() != persistent && &b->object().scene() == persistent;
  });
}

namespace {
void collect(const SceneObject& object, std::vector<Graphic*>& out) {
  // Stopping here drops the whole subtree, so testing the object's own active flag is enough for
  // everything below it.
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
  // Starts at the object itself, so a mask also clips a graphic on its own element; with nested
  // masks, the point must lie inside each.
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
