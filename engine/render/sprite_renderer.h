// SpriteRenderer draws a sprite at its object's world transform; SpriteMask marks where its
// sprite is opaque so that renderers with a mask interaction show only inside (or outside) it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/drawable.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Drawable {
 public:
  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  /// nullptr draws nothing.
  void setSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  /// Loads the sprite at asset path `path`; when it is missing the sprite stays as it was.
  bool loadSprite(std::string_view path);

  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void setAlpha(float a) { color_.a = a; }
  bool flipX() const { return flipX_; }
  bool flipY() const { return flipY_; }
  void setFlip(bool x, bool y) {
    flipX_ = x;
    flipY_ = y;
  }

  /// The material, shared with other renderers until setMaterial() gives this one its own.
  const std::shared_ptr<Material>& material() const { return material_; }
  void setMaterial(std::shared_ptr<Material> material);

  /// This renderer's own value of a material property, drawn instead of its material's. When
  /// the shader takes the property per vertex (the perspective shader's "_PerspectiveAmount"
  /// and "_AtlasPosition") the material stays shared, so renderers that share it keep batching.
  /// A property that the material drives as a uniform is set on a copy of the material that
  /// this renderer then owns (one batch of its own). Any other name is kept and draws nothing,
  /// like a property the shader does not have.
  void setMaterialFloat(std::string_view name, float value);
  void setMaterialVector(std::string_view name, Vec4 value);
  /// The value this renderer draws with: its own, else its material's, else `fallback`.
  float materialFloat(std::string_view name, float fallback = 0) const;
  Vec4 materialVector(std::string_view name, Vec4 fallback = {}) const;

  MaskInteraction maskInteraction() const { return mask_; }
  /// `bits`: which masks count (SpriteMask::stencilBit values OR-ed together).
  void setMaskInteraction(MaskInteraction mask, std::uint8_t bits = 0xff) {
    mask_ = mask;
    maskBits_ = bits;
  }

  void collect(DrawList& list, const Camera& camera) override;

 private:
  std::shared_ptr<const Sprite> sprite_;
  /// True when `name` is kept in own_ rather than on the material.
  bool keepsOwnValue(std::string_view name) const;
  Material& ownMaterial();

  std::shared_ptr<Material> material_ = Material::defaultSprite();
  bool ownsMaterial_ = false;  ///< material_ is this renderer's copy
  MaterialProperties own_;
  Color color_;
  bool flipX_ = false;
  bool flipY_ = false;
  MaskInteraction mask_ = MaskInteraction::NONE;
  std::uint8_t maskBits_ = 0xff;
};

class SpriteMask : public Component {
 public:
  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  bool loadSprite(std::string_view path);
  /// Pixels with alpha above this count as inside.
  float alphaCutoff() const { return cutoff_; }
  void setAlphaCutoff(float cutoff) { cutoff_ = cutoff; }
  /// The stencil bit this mask writes (1, 2, 4 … 128).
  std::uint8_t stencilBit() const { return bit_; }
  void setStencilBit(std::uint8_t bit) { bit_ = bit ? bit : 1; }
  int renderLayer() const { return renderLayer_; }
  void setRenderLayer(int layer) { renderLayer_ = layer; }

  /// The mask's quad, for the renderer's stencil pass.
  void collect(DrawList& list, const Camera& camera) const;

 private:
  std::shared_ptr<const Sprite> sprite_;
  float cutoff_ = 0.2f;
  std::uint8_t bit_ = 1;
  int renderLayer_ = 0;
};

}  // namespace engine
