/*
 * Collects quads into one flat vertex array, with items that each mark a run of it. An item has to
 * be begun before its quads are added, because a quad raises the count of the last item and copies
 * the property values that beginItem() looked up.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

namespace {
std::uint8_t byte(float v) {
  // Clamping comes first so that bright colours do not wrap around: 1.2 becomes 255, and 0.5
  // rounds from 127.5 to 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void DrawList::clear() {
  items_.clear();
  vertices_.clear();
}

void DrawList::beginItem(const DrawState& state, SortKey key, const MaterialProperties* own) {
  items_.push_back({state, key, static_cast<std::uint32_t>(vertices_.size()), 0});
  const Material& material = state.material ? *state.material : *Material::defaultSprite();
  const Shader::VertexProperties& names = material.shader().vertexProperties();
  for (int slot = 0; slot < Shader::VERTEX_PROPERTY_SLOTS; ++slot) {
    Vec4& value = properties_[slot];
    // The slots are shared by successive items, so each is zeroed before the lookup; otherwise a
    // value from the previous item could remain.
    value = {};
    const std::string& name = names[static_cast<std::size_t>(slot)];
    // The material is asked only when the renderer has no value of its own under that name.
    if (!name.empty() && !(own && own->find(name, value)))
      material.properties().find(name, value);
  }
}

void DrawList::quad(const Vec2 corners[4], UvRect uv, Color color) {
  // The corners start at the bottom while v grows downwards, so the first two take v1.
  const Vec2 uvs[4] = {{uv.u0, uv.v1}, {uv.u1, uv.v1}, {uv.u1, uv.v0}, {uv.u0, uv.v0}};
  quad(corners, uvs, color);
}

void DrawList::quad(const Vec2 corners[4], const Vec2 uvs[4], Color color) {
  const std::uint8_t r = byte(color.r), g = byte(color.g), b = byte(color.b), a = byte(color.a);
  for (int i = 0; i < 4; ++i) {
    Vertex& vertex = vertices_.emplace_back(
        Vertex{corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, r, g, b, a, {}});
    std::copy(std::begin(properties_), std::end(properties_), vertex.properties);
  }
  ++items_.back().quadCount;
}

UvRect spriteUv(const Sprite& sprite) {
  const float w = sprite.texture ? static_cast<float>(sprite.texture->width()) : 1.0f;
  const float h = sprite.texture ? static_cast<float>(sprite.texture->height()) : 1.0f;
  return {sprite.rect.x / w, sprite.rect.y / h, (sprite.rect.x + sprite.rect.width) / w,
          (sprite.rect.y + sprite.rect.height) / h};
}

void DrawList::addSprite(const Sprite& sprite, const Mat4& world, Color color, bool flipX,
                         bool flipY, const DrawState& state, SortKey key,
                         const MaterialProperties* own) {
  const Vec2 size = sprite.worldSize();
  // The pivot is a fraction of the size and lands on the local origin: width 2 with pivot 0.25
  // spans -0.5 to 1.5, and flipX turns that into 0.5 to -1.5.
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
  beginItem(state, key, own);
  quad(corners, uv, color);
}

}  // namespace engine
