// Atlas: packs pictures into one texture (tallest first, each at the lowest place left, at the
// width that wastes least) and writes the .atlas.json that the engine loads: {"texture", "width",
// "height", "sprites": {name: {x, y, w, h, pivotX, pivotY}}}, pixels, origin at the top-left.
#pragma once

#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

namespace bake {

/// Pixels around every picture in an atlas, so filtering never reads a neighbour.
constexpr int ATLAS_PAD = 2;

struct AtlasRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct AtlasLayout {
  int width = 0, height = 0;
  std::vector<AtlasRect> rects;  ///< one per size, in the order given; padding outside them
};

/// Places pictures of these sizes (width, height), tallest first, each at the lowest place
/// left under what is already packed (leftmost on a tie). Every width from the widest picture
/// up to `maxSide` is tried; the layout of the smallest area wins (then the squarer, then the
/// narrower), trimmed to what it uses, so the result depends only on the sizes. Throws
/// std::runtime_error when they do not fit.
AtlasLayout packAtlas(const std::vector<std::pair<int, int>>& sizes, int maxSide);

struct AtlasItem {
  std::string name;
  cairo_surface_t* image = nullptr;  ///< borrowed
  bool tile = false;                 ///< pad by wrapping instead of repeating the edge
};

/// Packs the items with packAtlas(), pads every rectangle by ATLAS_PAD pixels and writes
/// `<path>.png` and `<path>.atlas.json`. Throws std::runtime_error when the items do not fit.
void writeAtlas(const std::string& path, const std::vector<AtlasItem>& items, int maxSide);

}  // namespace bake
