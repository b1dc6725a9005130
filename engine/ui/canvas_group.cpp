/*
 * Combines the groups on an object and its ancestors into one answer. The setters and the
 * destructor keep two static counts of switched-off groups, which let both yes-or-no questions
 * skip the walk; alpha has no such count, so it is walked for each call.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/scene_object.h"

namespace engine::ui {

namespace {
// Straight over the components: asked for every hit and every button, it allocates nothing.
template <class Visit>
void forEachGroup(const SceneObject& object, Visit visit) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      // Disabled groups are passed over here yet still counted, so a non-zero count only means
      // that a walk is needed.
      if (g && c->alive() && g->enabled())
        visit(*g);
    }
  }
}
}  // namespace

CanvasGroup::~CanvasGroup() {
  // A group destroyed while switched off must leave the count, or it would never return to zero.
  notInteractable_ -= interactable_ ? 0 : 1;
  notBlocking_ -= blocksRaycasts_ ? 0 : 1;
}

void CanvasGroup::setInteractable(bool v) {
  // Setting false twice must count once.
  if (v == interactable_)
    return;
  interactable_ = v;
  notInteractable_ += v ? -1 : 1;
}

void CanvasGroup::setBlocksRaycasts(bool v) {
  if (v == blocksRaycasts_)
    return;
  blocksRaycasts_ = v;
  notBlocking_ += v ? -1 : 1;
}

float CanvasGroup::alphaAt(const SceneObject& object) {
  float alpha = 1;
  forEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
  return alpha;
}

bool CanvasGroup::interactableAt(const SceneObject& object) {
  if (notInteractable_ == 0)
    return true;
  bool result = true;
  forEachGroup(object, [&](const CanvasGroup& g) { result = result && g.interactable(); });
  return result;
}

bool CanvasGroup::blocksRaycastsAt(const SceneObject& object) {
  if (notBlocking_ == 0)
    return true;
  bool result = true;
  forEachGroup(object, [&](const CanvasGroup& g) { result = result && g.blocksRaycasts(); });
  return result;
}

}  // namespace engine::ui
