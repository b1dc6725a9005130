#include "game/scenes/track_templates.h"

#include <memory>

#include "engine/core/object_templates.h"
#include "engine/core/scene_object.h"
#include "engine/render/font.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "game/gameplay/judge/scrolling_ui_manager.h"
#include "game_asset_names.h"

namespace game {

namespace {

// The lines lie on the ramp (drawn just before them on the default layer) and under the lights,
// which are nearer the camera.
constexpr int LINE_SORTING_ORDER = 0;

// One pixel of white, `width` pixels wide: the scheduler scales it by the screen's short side.
std::shared_ptr<const engine::Sprite> lineSprite(float width) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = engine::Texture::white();
  sprite->rect = {0, 0, width, 1};
  sprite->name = width < 1 ? "HalfLine" : "Line";
  return sprite;
}

engine::ObjectTemplates::Factory lineTemplate(const char* name, float width) {
  return [name, width](engine::SceneObject* parent) -> engine::SceneObject& {
    engine::SceneObject& line = engine::SceneObject::create(name, parent);
    auto& renderer = line.addComponent<engine::SpriteRenderer>();
    renderer.setSprite(lineSprite(width));
    renderer.setSortingOrder(LINE_SORTING_ORDER);
    return line;
  };
}

engine::SceneObject& countdownLabel(engine::SceneObject* parent) {
  engine::SceneObject& label = engine::SceneObject::create("CountdownLabel", parent);
  auto& text = label.addComponent<engine::TextMesh>();
  text.setFont(engine::Font::load(asset_names::fonts::TEXT_BOLD));
  text.setAnchor(engine::TextAnchor::MIDDLE_CENTER);
  text.setAlignment(engine::TextAlign::CENTER);
  return label;
}

}  // namespace

void registerTrackTemplates(engine::ObjectTemplates& templates) {
  templates.registerTemplate(LINE_ELEMENT_TEMPLATE, lineTemplate("LineElement", 1));
  templates.registerTemplate(HALF_LINE_ELEMENT_TEMPLATE, lineTemplate("HalfLineElement", 0.5f));
  templates.registerTemplate(COUNTDOWN_LABEL_TEMPLATE, countdownLabel);
}

}  // namespace game
