// Sprite: a rectangle of a texture with a pivot, 100 pixels to the world unit. SpriteAtlas: one
// PNG and its "<name>.atlas.json" of named rectangles (DESIGN.md, "Assets").
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

constexpr float PIXELS_PER_UNIT = 100.0f;

struct Sprite {
  std::shared_ptr<Texture> texture;
  /// Pixels inside the texture, x and y from its top-left corner (the atlas convention).
  Rect rect;
  /// The sprite's origin as a fraction of its size, from the bottom-left corner.
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = PIXELS_PER_UNIT;
  std::string name;

  /// Size in world units.
  Vec2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  /// A sprite covering the whole texture, pivot at the centre.
  static std::shared_ptr<const Sprite> whole(std::shared_ptr<Texture> texture,
                                             std::string name = "");
  /// The PNG at asset path `path` as one sprite; nullptr (one logged line) when missing.
  static std::shared_ptr<const Sprite> load(std::string_view path);
};

class SpriteAtlas {
 public:
  /// Loads "<path>.atlas.json" and the PNG it names (beside it). nullptr with one logged line
  /// when either is missing or the JSON is broken.
  static std::shared_ptr<SpriteAtlas> load(std::string_view path);
  /// Parses atlas JSON for an already loaded texture; nullptr (logged, naming `source`) when
  /// broken.
  static std::shared_ptr<SpriteAtlas> fromJson(std::string_view json,
                                               std::shared_ptr<Texture> texture,
                                               std::string_view source);

  /// The named sprite; nullptr when the atlas has no such entry.
  std::shared_ptr<const Sprite> sprite(std::string_view name) const;
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  std::size_t size() const { return sprites_.size(); }

 private:
  std::shared_ptr<Texture> texture_;
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

}  // namespace engine
