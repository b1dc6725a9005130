#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint8_t byte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void DrawList::clear() {
  items_.clear();
  vertices_.clear();
}

void DrawList::beginItem(const DrawState& state, SortKey key) {
  items_.push_back({state, key, static_cast<std::uint32_t>(vertices_.size()), 0});
}

void DrawList::quad(const Vec2 corners[4], UvRect uv, Color color) {
  const Vec2 uvs[4] = {{uv.u0, uv.v1}, {uv.u1, uv.v1}, {uv.u1, uv.v0}, {uv.u0, uv.v0}};
  quad(corners, uvs, color);
}

void DrawList::quad(const Vec2 corners[4], const Vec2 uvs[4], Color color) {
  const std::uint8_t r = byte(color.r), g = byte(color.g), b = byte(color.b), a = byte(color.a);
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, r, g, b, a});
  ++items_.back().quadCount;
}

UvRect spriteUv(const Sprite& sprite) {
  const float w = sprite.texture ? static_cast<float>(sprite.texture->width()) : 1.0f;
  const float h = sprite.texture ? static_cast<float>(sprite.texture->height()) : 1.0f;
  return {sprite.rect.x / w, sprite.rect.y / h, (sprite.rect.x + sprite.rect.width) / w,
          (sprite.rect.y + sprite.rect.height) / h};
}

void DrawList::addSprite(const Sprite& sprite, const Mat4& world, Color color, bool flipX,
                         bool flipY, const DrawState& state, SortKey key) {
  const Vec2 size = sprite.worldSize();
  const float left = -sprite.pivot.x * size.x, right = left + size.x;
  const float bottom = -sprite.pivot.y * size.y, top = bottom + size.y;
  const Vec2 local[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
  Vec2 corners[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = local[i];
    if (flipX)
      p.x = -p.x;
    if (flipY)
      p.y = -p.y;
    corners[i] = world.transformPoint({p.x, p.y, 0}).xy();
  }
  // Mirroring the corners around the pivot while they keep their texture coordinates flips
  // the picture.
  const UvRect uv = spriteUv(sprite);
  beginItem(state, key);
  quad(corners, uv, color);
}

}  // namespace engine
