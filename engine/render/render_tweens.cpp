/*
 * Turns a renderer's setters into tween callbacks that capture a plain pointer, so the renderer
 * must live as long as its tween runs.
 */
#include "engine/render/render_tweens.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

Tween colorTo(SpriteRenderer& renderer, Color color, float seconds) {
  SpriteRenderer* r = &renderer;
  return tween::to(renderer.color(), color, seconds, [r](Color c) { r->setColor(c); })
      .setTarget(renderer.object());
}

Tween fadeTo(SpriteRenderer& renderer, float alpha, float seconds) {
  SpriteRenderer* r = &renderer;
  return tween::to(renderer.alpha(), alpha, seconds, [r](float a) { r->setAlpha(a); })
      .setTarget(renderer.object());
}

Tween materialFloatTo(SpriteRenderer& renderer, std::string_view name, float value, float seconds) {
  // Cloning comes before the start value is read, so the tween reads from and writes to the same
  // material.
  if (renderer.material() == Material::defaultSprite())
    renderer.setMaterial(renderer.material()->clone());
  // The callback keeps the name as a std::string, since the caller's view may not last until the
  // next step.
  SpriteRenderer* r = &renderer;
  // The material is looked up at each step: the renderer may be given another one meanwhile.
  return tween::to(
             renderer.material()->getFloat(name), value, seconds,
             [r, property = std::string(name)](float v) { r->material()->setFloat(property, v); })
      .setTarget(renderer.object());
}

}  // namespace engine
