// Atlas: packs pictures into one texture (shelves, tallest first) and writes the .atlas.json
// that the engine loads: {"texture", "width", "height", "sprites": {name: {x, y, w, h, pivotX,
// pivotY}}}, pixels, origin at the top-left.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace bake {

struct AtlasItem {
  std::string name;
  cairo_surface_t* image = nullptr;  ///< borrowed
  bool tile = false;                 ///< pad by wrapping instead of repeating the edge
};

/// Packs the items into a texture no wider or taller than `maxSide`, pads every rectangle by
/// two pixels so filtering never reads a neighbour, and writes `<path>.png` and
/// `<path>.atlas.json`. Throws std::runtime_error when the items do not fit.
void writeAtlas(const std::string& path, const std::vector<AtlasItem>& items, int maxSide);

}  // namespace bake
