#include "game/scenes/game_scene_templates.h"

#include "engine/core/object_templates.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"

namespace game {

namespace {

// The lights share the default layer; the ramp sits just before them in it.
constexpr int RAMP_SORTING_ORDER = -1;

engine::SceneObject& padElement(engine::SceneObject* parent) {
  engine::SceneObject& pad = engine::SceneObject::create("PadElement", parent);
  auto& renderer = pad.addComponent<engine::SpriteRenderer>();
  renderer.setSortingOrder(RAMP_SORTING_ORDER);
  return pad;
}

}  // namespace

void registerGameSceneTemplates(engine::ObjectTemplates& templates) {
  templates.registerTemplate("Prefabs/PadElement", padElement);
}

}  // namespace game
