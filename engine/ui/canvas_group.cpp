#include "engine/ui/canvas_group.h"

#include "engine/core/scene_object.h"

namespace engine::ui {

namespace {
template <class Visit>
void forEachGroup(const SceneObject& object, Visit visit) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    for (CanvasGroup* g : o->getComponents<CanvasGroup>()) {
      if (g->enabled())
        visit(*g);
    }
  }
}
}  // namespace

float CanvasGroup::alphaAt(const SceneObject& object) {
  float alpha = 1;
  forEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
  return alpha;
}

bool CanvasGroup::interactableAt(const SceneObject& object) {
  bool result = true;
  forEachGroup(object, [&](const CanvasGroup& g) { result = result && g.interactable(); });
  return result;
}

bool CanvasGroup::blocksRaycastsAt(const SceneObject& object) {
  bool result = true;
  forEachGroup(object, [&](const CanvasGroup& g) { result = result && g.blocksRaycasts(); });
  return result;
}

}  // namespace engine::ui
