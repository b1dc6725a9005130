/*
 * Packs pictures into one texture with a skyline packer, then draws, pads and saves them with a
 * JSON index. packAtlas() runs the whole packing once per candidate width and keeps the best
 * layout. Within a run, lowestPlace() picks a spot and raised() updates the skyline for the next
 * picture. Sizes carry their padding while packing, but the rectangles handed out exclude it.
 * writeAtlas() relies on rectangle i belonging to item i, whatever order the pictures were placed
 * in.
 */
#include "tools/bake_sprites/atlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <stdexcept>

namespace bake {
namespace {

constexpr int kPad = ATLAS_PAD;

// The packed area's top edge, left to right: each step spans [x, x + w) at height y.
struct Step {
  int x = 0, y = 0, w = 0;
};

// The lowest place for a picture `w` wide under the skyline, leftmost on a tie. `width` holds
// the widest picture, so the left end always has room.
std::pair<int, int> lowestPlace(const std::vector<Step>& sky, int w, int width) {
  std::pair<int, int> best{-1, 0};
  // Steps run left to right, so once a picture starting at one step would cross the right edge,
  // later steps need no look.
  for (size_t i = 0; i < sky.size() && sky[i].x + w <= width; ++i) {
    int y = 0;
    // The picture rests on the highest step it spans. With steps [0, 4) at 10 and [4, 12) at 6, a
    // picture 6 wide gets y = 10 at x = 0 but y = 6 at x = 4, so x = 4 wins.
    for (size_t j = i; j < sky.size() && sky[j].x < sky[i].x + w; ++j)
      y = std::max(y, sky[j].y);
    // The strict comparison keeps the leftmost place when heights are equal.
    if (best.first < 0 || y < best.second)
      best = {sky[i].x, y};
  }
  return best;
}

// The skyline after a picture spanning [x, x + w) raised it to `top`.
std::vector<Step> raised(const std::vector<Step>& sky, int x, int w, int top) {
  std::vector<Step> out;
  // Drops empty steps and merges neighbours of equal height. The loop below counts on this: it
  // hands over zero or negative widths wherever an old step has nothing left on one side.
  const auto add = [&out](Step s) {
    if (s.w <= 0)
      return;
    if (!out.empty() && out.back().y == s.y)
      out.back().w += s.w;
    else
      out.push_back(s);
  };
  bool placed = false;
  // Each old step contributes what sticks out left of the picture and what sticks out right of it.
  // A step [0, 12) with a picture at x = 4, w = 3 becomes [0, 4), the raised [4, 7) and [7, 12).
  for (const Step& s : sky) {
    add({s.x, s.y, std::min(s.x + s.w, x) - s.x});
    // The new step goes in once, at the first old step that reaches past x, which keeps the list
    // sorted by x.
    if (!placed && s.x + s.w > x) {
      add({x, top, w});
      placed = true;
    }
    const int from = std::max(s.x, x + w);
    add({from, s.y, s.x + s.w - from});
  }
  return out;
}

// Each picture, in `order` (tallest first), at the lowest place under a skyline no wider than
// `width`; the layout is trimmed to what the pictures use.
AtlasLayout packAtWidth(const std::vector<std::pair<int, int>>& padded,
                        const std::vector<size_t>& order, int width) {
  AtlasLayout p;
  p.rects.resize(padded.size());
  std::vector<Step> sky{{0, 0, width}};
  for (size_t i : order) {
    const auto [w, h] = padded[i];
    const auto [x, y] = lowestPlace(sky, w, width);
    p.rects[i] = {x + kPad, y + kPad, w - 2 * kPad, h - 2 * kPad};
    sky = raised(sky, x, w, y + h);
    p.width = std::max(p.width, x + w);
    p.height = std::max(p.height, y + h);
  }
  return p;
}

// Smaller area first; on a tie the squarer, then the narrower.
bool better(const AtlasLayout& a, const AtlasLayout& b) {
  // The products are taken as long long, because two int sides can multiply past the range of int.
  const long long areaA = 1LL * a.width * a.height, areaB = 1LL * b.width * b.height;
  if (areaA != areaB)
    return areaA < areaB;
  const int skewA = std::abs(a.width - a.height), skewB = std::abs(b.width - b.height);
  if (skewA != skewB)
    return skewA < skewB;
  return a.width < b.width;
}

// Fills the padding around `r` from the picture's edge pixels (or, for tiles, the opposite edge).
void pad(uint32_t* px, int stride, AtlasRect r, bool wrap) {
  const auto at = [&](int x, int y) -> uint32_t& { return px[y * stride + x]; };
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int d = 1; d <= kPad; ++d) {
      // For a tile with r.x = 2 and r.w = 8, columns 1 and 0 copy columns 9 and 8, and columns 10
      // and 11 copy columns 2 and 3.
      at(r.x - d, y) = at(wrap ? r.x + r.w - d : r.x, y);
      at(r.x + r.w - 1 + d, y) = at(wrap ? r.x + d - 1 : r.x + r.w - 1, y);
    }
  }
  // This pass must follow the one above: it runs across the side padding too, so the corners are
  // filled from pixels that pass has just written.
  for (int x = r.x - kPad; x < r.x + r.w + kPad; ++x) {
    for (int d = 1; d <= kPad; ++d) {
      at(x, r.y - d) = at(x, wrap ? r.y + r.h - d : r.y);
      at(x, r.y + r.h - 1 + d) = at(x, wrap ? r.y + d - 1 : r.y + r.h - 1);
    }
  }
}

}  // namespace

AtlasLayout packAtlas(const std::vector<std::pair<int, int>>& sizes, int maxSide) {
  std::vector<std::pair<int, int>> padded;
  int widest = 0, total = 0;
  for (const auto& [w, h] : sizes) {
    padded.emplace_back(w + 2 * kPad, h + 2 * kPad);
    widest = std::max(widest, w + 2 * kPad);
    total += w + 2 * kPad;
  }
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  // The sort is stable, so pictures of equal height keep the order given and the layout is the
  // same on each run.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return padded[a].second > padded[b].second; });
  AtlasLayout best;
  bool found = false;
  // At the total of the padded widths everything already fits in one row, so wider tries gain
  // nothing. If the widest picture exceeds maxSide the loop never runs and the error below is
  // thrown.
  for (int width = widest; width <= std::min(maxSide, total); ++width) {
    AtlasLayout p = packAtWidth(padded, order, width);
    if (p.height <= maxSide && (!found || better(p, best))) {
      best = std::move(p);
      found = true;
    }
  }
  if (!found)
    throw std::runtime_error("atlas pieces do not fit in " + std::to_string(maxSide) + " pixels");
  return best;
}

void writeAtlas(const std::string& path, const std::vector<AtlasItem>& items, int maxSide) {
  std::vector<std::pair<int, int>> sizes;
  for (const AtlasItem& item : items)
    sizes.emplace_back(cairo_image_surface_get_width(item.image),
                       cairo_image_surface_get_height(item.image));
  const AtlasLayout layout = packAtlas(sizes, maxSide);
  const int width = layout.width, height = layout.height;
  const std::vector<AtlasRect>& rects = layout.rects;
  cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(atlas);
  // SOURCE replaces the pixels instead of blending, so translucent pictures arrive unchanged.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (size_t i = 0; i < items.size(); ++i) {
    cairo_set_source_surface(cr, items[i].image, rects[i].x, rects[i].y);
    cairo_rectangle(cr, rects[i].x, rects[i].y, rects[i].w, rects[i].h);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  // Cairo needs the flush before its pixels are touched directly, and cairo_surface_mark_dirty()
  // afterwards, so that it sees the padding when writing the PNG.
  cairo_surface_flush(atlas);
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(atlas));
  // Cairo gives the stride in bytes; pad() indexes whole 32-bit pixels.
  const int stride = cairo_image_surface_get_stride(atlas) / 4;
  for (size_t i = 0; i < items.size(); ++i)
    pad(px, stride, rects[i], items[i].tile);
  cairo_surface_mark_dirty(atlas);
  const std::string png = path + ".png";
  const cairo_status_t status = cairo_surface_write_to_png(atlas, png.c_str());
  // Released before the status is checked, so a failed write does not leak the surface when it
  // throws.
  cairo_surface_destroy(atlas);
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + png);

  nlohmann::json sprites = nlohmann::json::object();
  for (size_t i = 0; i < items.size(); ++i) {
    sprites[items[i].name] = {{"x", rects[i].x}, {"y", rects[i].y}, {"w", rects[i].w},
                              {"h", rects[i].h}, {"pivotX", 0.5},   {"pivotY", 0.5}};
  }
  // The index names the texture by file name alone, without its folder. A path with no slash is
  // kept whole, since npos + 1 is 0.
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
