#include "tools/bake_sprites/atlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <stdexcept>

namespace bake {
namespace {

constexpr int kPad = 2;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

std::vector<Rect> packShelves(const std::vector<AtlasItem>& items, int maxSide, int& width,
                              int& height) {
  std::vector<size_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  const auto w = [&](size_t i) { return cairo_image_surface_get_width(items[i].image) + 2 * kPad; };
  const auto h = [&](size_t i) {
    return cairo_image_surface_get_height(items[i].image) + 2 * kPad;
  };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return h(a) > h(b); });
  double area = 0;
  int widest = 0;
  for (size_t i : order) {
    area += static_cast<double>(w(i)) * h(i);
    widest = std::max(widest, w(i));
  }
  width = std::min(maxSide, std::max(widest, static_cast<int>(std::ceil(std::sqrt(area) * 1.15))));
  std::vector<Rect> rects(items.size());
  int x = 0, y = 0, shelf = 0;
  for (size_t i : order) {
    if (x + w(i) > width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    rects[i] = {x + kPad, y + kPad, w(i) - 2 * kPad, h(i) - 2 * kPad};
    x += w(i);
    shelf = std::max(shelf, h(i));
  }
  height = y + shelf;
  if (widest > maxSide || height > maxSide) {
    throw std::runtime_error("atlas pieces do not fit in " + std::to_string(maxSide) + " pixels");
  }
  return rects;
}

// Fills the padding around `r` from the picture's edge pixels (or, for tiles, the opposite edge).
void pad(uint32_t* px, int stride, Rect r, bool wrap) {
  const auto at = [&](int x, int y) -> uint32_t& { return px[y * stride + x]; };
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int d = 1; d <= kPad; ++d) {
      at(r.x - d, y) = at(wrap ? r.x + r.w - d : r.x, y);
      at(r.x + r.w - 1 + d, y) = at(wrap ? r.x + d - 1 : r.x + r.w - 1, y);
    }
  }
  for (int x = r.x - kPad; x < r.x + r.w + kPad; ++x) {
    for (int d = 1; d <= kPad; ++d) {
      at(x, r.y - d) = at(x, wrap ? r.y + r.h - d : r.y);
      at(x, r.y + r.h - 1 + d) = at(x, wrap ? r.y + d - 1 : r.y + r.h - 1);
    }
  }
}

}  // namespace

void writeAtlas(const std::string& path, const std::vector<AtlasItem>& items, int maxSide) {
  int width = 0, height = 0;
  const std::vector<Rect> rects = packShelves(items, maxSide, width, height);
  cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(atlas);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (size_t i = 0; i < items.size(); ++i) {
    cairo_set_source_surface(cr, items[i].image, rects[i].x, rects[i].y);
    cairo_rectangle(cr, rects[i].x, rects[i].y, rects[i].w, rects[i].h);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(atlas);
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(atlas));
  const int stride = cairo_image_surface_get_stride(atlas) / 4;
  for (size_t i = 0; i < items.size(); ++i)
    pad(px, stride, rects[i], items[i].tile);
  cairo_surface_mark_dirty(atlas);
  const std::string png = path + ".png";
  const cairo_status_t status = cairo_surface_write_to_png(atlas, png.c_str());
  cairo_surface_destroy(atlas);
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + png);

  nlohmann::json sprites = nlohmann::json::object();
  for (size_t i = 0; i < items.size(); ++i) {
    sprites[items[i].name] = {{"x", rects[i].x}, {"y", rects[i].y}, {"w", rects[i].w},
                              {"h", rects[i].h}, {"pivotX", 0.5},   {"pivotY", 0.5}};
  }
  const nlohmann::json doc = {{"texture", png.substr(png.rfind('/') + 1)},
                              {"width", width},
                              {"height", height},
                              {"sprites", sprites}};
  std::ofstream out(path + ".atlas.json");
  out << doc.dump(2) << '\n';
  if (!out)
    throw std::runtime_error("cannot write " + path + ".atlas.json");
}

}  // namespace bake
