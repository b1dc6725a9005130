#include "engine/render/sprite_renderer.h"

#include "engine/core/scene_object.h"

namespace engine {

bool SpriteRenderer::loadSprite(std::string_view path) {
  auto sprite = Sprite::load(path);
  if (!sprite)
    return false;
  sprite_ = std::move(sprite);
  return true;
}

void SpriteRenderer::setMaterial(std::shared_ptr<Material> material) {
  material_ = material ? std::move(material) : Material::defaultSprite();
}

void SpriteRenderer::collect(DrawList& list, const Camera&) {
  if (!sprite_ || color_.a <= 0)
    return;
  const DrawState state{sprite_->texture.get(), material_.get(), mask_, maskBits_, -1};
  list.addSprite(*sprite_, object().worldMatrix(), color_, flipX_, flipY_, state, sortKey());
}

bool SpriteMask::loadSprite(std::string_view path) {
  auto sprite = Sprite::load(path);
  if (!sprite)
    return false;
  sprite_ = std::move(sprite);
  return true;
}

void SpriteMask::collect(DrawList& list, const Camera&) const {
  if (!sprite_)
    return;
  const DrawState state{sprite_->texture.get(), nullptr, MaskInteraction::NONE, 0xff, cutoff_};
  list.addSprite(*sprite_, object().worldMatrix(), {1, 1, 1, 1}, false, false, state, {});
}

}  // namespace engine
