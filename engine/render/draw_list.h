// DrawList: what a camera or a canvas hands to the renderer. Each item is one or more quads
// with one texture, material and mask state, and a sort key; Renderer::draw() sorts the items
// (unless told to keep the submission order), merges neighbours with equal state in the same
// sorting layer into one draw call and submits them. The material's per-vertex properties go
// into every vertex of the item, so items that differ only in those values still merge.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {

struct Vertex {
  float x, y;  ///< position in the list's space (world units for cameras)
  float u, v;  ///< texture coordinates, v = 0 at the texture's top row
  std::uint8_t r, g, b, a;
  /// The values of the shader's per-vertex properties (Shader::vertexProperties), in slot order.
  Vec4 properties[Shader::VERTEX_PROPERTY_SLOTS];
};

/// How a renderer reacts to the sprite masks a camera drew into the stencil.
enum class MaskInteraction { NONE, VISIBLE_INSIDE_MASK, VISIBLE_OUTSIDE_MASK };

/// Drawing order: sorting layer, then order in layer, then farther (larger z) first; items
/// equal in all three keep their submission order.
struct SortKey {
  int layer = 0;
  int order = 0;
  float depth = 0;
};

struct DrawState {
  const Texture* texture = nullptr;    ///< nullptr draws white
  const Material* material = nullptr;  ///< nullptr is the default sprite material
  MaskInteraction mask = MaskInteraction::NONE;
  std::uint8_t maskBits = 0xff;  ///< which masks' stencil bits count
  float alphaCutoff = -1;        ///< fragments at or below this alpha are dropped (masks)
  bool operator==(const DrawState&) const = default;
};

/// Texture coordinates of a quad: u0, v0 at the top-left, u1, v1 at the bottom-right.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class DrawList {
 public:
  struct Item {
    DrawState state;
    SortKey key;
    std::uint32_t firstVertex = 0;
    std::uint32_t quadCount = 0;
  };

  void clear();
  /// Starts an item; the quads added until the next beginItem() belong to it. Their vertices
  /// carry the shader's per-vertex properties: the value in `own` (a renderer's own values,
  /// may be nullptr), else the material's, else 0.
  void beginItem(const DrawState& state, SortKey key, const MaterialProperties* own = nullptr);
  /// Adds a quad to the current item. Corners in order bottom-left, bottom-right, top-right,
  /// top-left.
  void quad(const Vec2 corners[4], UvRect uv, Color color);
  /// Adds a quad to the current item with each corner's own texture coordinates (u, v; corners
  /// in the same order), for triangles and other shapes that map no axis-aligned rectangle.
  void quad(const Vec2 corners[4], const Vec2 uvs[4], Color color);
  /// One sprite at a world transform as its own item (flipping mirrors around the pivot).
  void addSprite(const Sprite& sprite, const Mat4& world, Color color, bool flipX, bool flipY,
                 const DrawState& state, SortKey key, const MaterialProperties* own = nullptr);

  const std::vector<Item>& items() const { return items_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  std::size_t quadCount() const { return vertices_.size() / 4; }

 private:
  std::vector<Item> items_;
  std::vector<Vertex> vertices_;
  Vec4 properties_[Shader::VERTEX_PROPERTY_SLOTS];  ///< the current item's
};

/// The sprite's UV rectangle inside its texture.
UvRect spriteUv(const Sprite& sprite);

}  // namespace engine
