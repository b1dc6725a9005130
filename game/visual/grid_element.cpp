/*
 * Carries out the basic operations of a grid element on the scene object behind its handle.
 * Setters act at once, while the animations start a tween and hand it back or let it run. The
 * sprite operations go through spriteOf(), which gives nullptr both for a dead handle and for an
 * object without a renderer. fadeOut() builds on the virtual getFadeOutAction(), so a subclass
 * changes what fades by overriding that alone.
 */
#include "game/visual/grid_element.h"

#include <utility>

#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"

namespace game {

engine::SpriteRenderer* spriteOf(const engine::Ref<engine::SceneObject>& object) {
  engine::SceneObject* o = object.get();
  return o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
}

engine::SpriteRenderer* GridElement::sprite() const {
  return spriteOf(sceneObject);
}

void GridElement::setAlpha(float alpha) {
  if (engine::SpriteRenderer* s = sprite())
    s->setAlpha(alpha);
}

void GridElement::setScale(float xScale, float yScale) {
  if (engine::SceneObject* o = sceneObject.get())
    o->setLocalScale({xScale, yScale, 1});
}

void GridElement::setPosition(float x, float y) {
  if (engine::SceneObject* o = sceneObject.get())
    o->setLocalPosition({x, y, o->localPosition().z});
}

void GridElement::setScale(float scale) {
  if (engine::SceneObject* o = sceneObject.get())
    o->setLocalScale({scale, scale, 1});
}

void GridElement::removeFromParent() {
  if (engine::SceneObject* o = sceneObject.get())
    o->destroy();
}

void GridElement::animateScaleUp() {
  if (engine::SceneObject* o = sceneObject.get())
    engine::tween::localScale(*o, {2.5f, 2.5f, 1}, 0.15f).setEase(engine::Ease::OUT_SINE);
}

engine::Tween GridElement::animateToLocalPosition(float x, float y, float duration) {
  engine::SceneObject* o = sceneObject.get();
  if (!o)
    return {};
  return engine::tween::localMove(*o, {x, y, o->localPosition().z}, duration)
      .setEase(engine::Ease::LINEAR);
}

engine::Sequence GridElement::getFadeInAction(float duration) {
  engine::SpriteRenderer* s = sprite();
  if (!s)
    return {};
  // Set now and not by the tween, so the element is invisible from the moment of the call.
  s->setAlpha(0);
  return engine::tween::sequence()
      .setTarget(*sceneObject)
      .insert(0, engine::fadeTo(*s, 1, duration));
}

engine::Sequence GridElement::getFadeOutAction(float duration) {
  engine::SpriteRenderer* s = sprite();
  if (!s)
    return {};
  return engine::tween::sequence()
      .setTarget(*sceneObject)
      .insert(0, engine::fadeTo(*s, 0, duration));
}

void GridElement::fadeOut(float duration, std::function<void()> closure) {
  engine::Sequence fade = getFadeOutAction(duration);
  // An empty sequence would never complete, so the closure runs here, before fadeOut() returns.
  // Callers must be ready for it to run either during the call or later.
  if (!fade.isActive()) {
    if (closure)
      closure();
    return;
  }
  fade.onComplete([closure = std::move(closure)]() mutable {
    if (closure)
      closure();
  });
}

}  // namespace game
