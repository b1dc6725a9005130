/*
 * Turns a sprite or a mask into one quad in the draw list, placed by its object's world matrix. A
 * renderer's property overrides go either into its own value set, which leaves the material
 * shared, or onto a private clone of the material. Reads look at the own values first, then at the
 * material.
 */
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
  // The new material may be shared, so the next uniform override must clone it again instead of
  // writing to it.
  ownsMaterial_ = false;
}

bool SpriteRenderer::keepsOwnValue(std::string_view name) const {
  return material_->shader().takesPerVertex(name) || !material_->hasProperty(name);
}

// Clones on the first call only; later overrides write to the same copy. A pointer taken from
// material() before that still refers to the shared one.
Material& SpriteRenderer::ownMaterial() {
  if (!ownsMaterial_) {
    material_ = material_->clone();
    ownsMaterial_ = true;
  }
  return *material_;
}

void SpriteRenderer::setMaterialFloat(std::string_view name, float value) {
  if (keepsOwnValue(name))
    own_.setFloat(name, value);
  else
    ownMaterial().setFloat(name, value);
}

void SpriteRenderer::setMaterialVector(std::string_view name, Vec4 value) {
  if (keepsOwnValue(name))
    own_.setVector(name, value);
  else
    ownMaterial().setVector(name, value);
}

float SpriteRenderer::materialFloat(std::string_view name, float fallback) const {
  return own_.getFloat(name, material_->getFloat(name, fallback));
}

Vec4 SpriteRenderer::materialVector(std::string_view name, Vec4 fallback) const {
  return own_.getVector(name, material_->getVector(name, fallback));
}

void SpriteRenderer::collect(DrawList& list, const Camera&) {
  if (!sprite_ || color_.a <= 0)
    return;
  // The state gets bare pointers; sprite_ and material_ are what keep the texture and material
  // alive. The -1 stands where a mask passes its cutoff and lies below any alpha.
  const DrawState state{sprite_->texture.get(), material_.get(), mask_, maskBits_, -1};
  list.addSprite(*sprite_, object().worldMatrix(), color_, flipX_, flipY_, state, sortKey(), &own_);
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
