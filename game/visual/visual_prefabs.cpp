/*
 * Builds objects that carry one sprite renderer, and instantiates templates with such a builder as
 * the fallback. Both create functions go through spriteObject(), which sets the sorting layer.
 * instantiateSprite() accepts them as its Factory because their signatures match.
 */
#include "game/visual/visual_prefabs.h"

#include "engine/core/object_templates.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"

namespace game::prefabs {

namespace {

engine::SceneObject& spriteObject(const char* name, const char* sortingLayer,
                                  engine::SceneObject* parent) {
  engine::SceneObject& object = engine::SceneObject::create(name, parent);
  object.addComponent<engine::SpriteRenderer>().setSortingLayer(sortingLayer);
  return object;
}

}  // namespace

engine::SceneObject& createPlayerNodeHigh(engine::SceneObject* parent) {
  return spriteObject("PlayerNodeHigh", "PlayerHigh", parent);
}

engine::SceneObject& createNoiseTile(engine::SceneObject* parent) {
  return spriteObject("BackgroundNoiseTile", "Noise", parent);
}

engine::SpriteRenderer& instantiateSprite(std::string_view path, engine::SceneObject* parent,
                                          Factory fallback) {
  // A missing template is logged by instantiate(); the built-in shape keeps the caller whole.
  engine::SceneObject* object = engine::instantiate(path, parent);
  // A Factory returns a reference, so from here on object is never null.
  if (!object)
    object = &fallback(parent);
  if (auto* renderer = object->getComponent<engine::SpriteRenderer>())
    return *renderer;
  // A renderer added here gets no sorting layer from this function; spriteObject() sets one for
  // the built-in shapes.
  return object->addComponent<engine::SpriteRenderer>();
}

}  // namespace game::prefabs
