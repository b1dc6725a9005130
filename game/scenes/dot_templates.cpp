#include "game/scenes/dot_templates.h"

#include <memory>
#include <utility>

#include "engine/core/object_templates.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "game/visual/grid_element.h"

namespace game {

namespace {

// The lights share the default layer with the ramp, which draws just before them ("Dots" is the
// background's layer of drifting dots, far behind).
constexpr char DOTS_LAYER[] = "Default";

engine::ObjectTemplates::Factory spriteTemplate(const char* name,
                                                std::shared_ptr<engine::Material> material) {
  return
      [name, material = std::move(material)](engine::SceneObject* parent) -> engine::SceneObject& {
        engine::SceneObject& object = engine::SceneObject::create(name, parent);
        auto& sprite = object.addComponent<engine::SpriteRenderer>();
        sprite.setSortingLayer(DOTS_LAYER);
        sprite.setMaterial(material);
        return object;
      };
}

}  // namespace

void registerDotTemplates(engine::ObjectTemplates& templates) {
  // One material for every tilted dot: each dot's tilt and atlas rectangle are its renderer's
  // own values, drawn through the vertices, so forty dots stay one draw call.
  templates.registerTemplate(GRID_ELEMENT_TEMPLATE,
                             spriteTemplate("GridElement", engine::Material::perspective()));
  templates.registerTemplate(GRID_ELEMENT_NO_PERSPECTIVE_TEMPLATE,
                             spriteTemplate("GridElementNoPerspective", nullptr));
}

}  // namespace game
