/*
 * Reads baked PNGs back from disk and lays them out as labelled tiles, so baking must have
 * finished before writeContactSheet runs. An atlas output also needs the JSON beside it, which
 * gives the rectangle of each entry. Tiles cut from one atlas share a single cairo surface, each
 * holding its own reference. All tiles are gathered before anything is drawn, because the sheet's
 * height depends on how many there are, and each reference is dropped once its tile is on the
 * sheet.
 */
#include "tools/bake_sprites/contact_sheet.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "tools/bake_sprites/canvas.h"

namespace bake {
namespace {

constexpr int kColumns = 8, kCell = 260, kLabel = 44, kThumb = 220;

struct Tile {
  std::string label;
  cairo_surface_t* image;          // owned
  int x = 0, y = 0, w = 0, h = 0;  // the part of `image` to show
};

// Cairo reports a failed read through the surface's status, not a null pointer, and the error
// surface is released before the throw. On success the caller owns the returned reference.
cairo_surface_t* loadPng(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    throw std::runtime_error("contact sheet: cannot read " + path);
  }
  return s;
}

void addTiles(const Output& out, const std::string& root, std::vector<Tile>& tiles) {
  const std::string base = root + "/" + out.path;
  if (!out.atlas) {
    cairo_surface_t* s = loadPng(base + ".png");
    tiles.push_back({out.pieces[0].name, s, 0, 0, cairo_image_surface_get_width(s),
                     cairo_image_surface_get_height(s)});
    return;
  }
  std::ifstream in(base + ".atlas.json");
  const nlohmann::json doc = nlohmann::json::parse(in);
  // Background atlases name their entries after themselves already.
  const bool background = std::all_of(out.pieces.begin(), out.pieces.end(),
                                      [](const Piece& p) { return p.scale == 1.0; });
  // An output path of "ui/lights" gives the prefix "lights:". Without a slash, rfind returns npos,
  // and adding 1 wraps to 0, so the whole path is used.
  const std::string atlasName = background ? "" : out.path.substr(out.path.rfind('/') + 1) + ":";
  cairo_surface_t* atlas = loadPng(base + ".png");
  for (const auto& [name, r] : doc.at("sprites").items()) {
    tiles.push_back({atlasName + name, cairo_surface_reference(atlas), r.at("x"), r.at("y"),
                     r.at("w"), r.at("h")});
  }
  // Drops the loader's own reference; the references taken by the tiles keep the pixels alive.
  cairo_surface_destroy(atlas);
}

void drawTile(cairo_t* cr, const Tile& t, double cx, double cy) {
  // A checkerboard behind each picture shows its transparency.
  for (int i = 0; i < kThumb / 20; ++i) {
    for (int j = 0; j < kThumb / 20; ++j) {
      const double v = ((i + j) % 2) ? 0.16 : 0.11;
      cairo_set_source_rgb(cr, v, v, v + 0.02);
      cairo_rectangle(cr, cx - kThumb / 2.0 + i * 20, cy - kThumb / 2.0 + j * 20, 20, 20);
      cairo_fill(cr);
    }
  }
  // Scales the picture to fit the thumbnail but enlarges it at most four times: 440x110 is halved
  // to 220x55, while 16x16 grows to 64x64.
  const double fit =
      std::min({4.0, static_cast<double>(kThumb) / t.w, static_cast<double>(kThumb) / t.h});
  cairo_save(cr);
  cairo_translate(cr, cx - t.w * fit / 2, cy - t.h * fit / 2);
  cairo_scale(cr, fit, fit);
  cairo_rectangle(cr, 0, 0, t.w, t.h);
  cairo_clip(cr);
  // The negative offset brings the entry's corner to the origin, and the clip set above hides its
  // neighbours in the atlas.
  cairo_set_source_surface(cr, t.image, -t.x, -t.y);
  cairo_paint(cr);
  cairo_restore(cr);
}

void drawLabel(cairo_t* cr, const std::string& text, double cx, double cy) {
  cairo_new_path(cr);
  textPath(cr, text, cx, cy, 16, true, kCell - 12);
  cairo_set_source_rgb(cr, 0.85, 0.88, 0.95);
  cairo_fill(cr);
}

}  // namespace

void writeContactSheet(const BakePlan& plan, const std::string& root, const std::string& path) {
  std::vector<Tile> tiles;
  for (const Output& out : plan.outputs) {
    if (out.onContactSheet)
      addTiles(out, root, tiles);
  }
  // Rounds up so that a part-filled last row gets its space: 17 tiles give (17 + 7) / 8 = 3 rows.
  const int rows = static_cast<int>((tiles.size() + kColumns - 1) / kColumns);
  Canvas sheet(kColumns * kCell, rows * (kCell + kLabel), 1.0);
  cairo_t* cr = sheet.cr();
  cairo_set_source_rgb(cr, 0.02, 0.02, 0.04);
  cairo_paint(cr);
  for (size_t i = 0; i < tiles.size(); ++i) {
    const double cx = (i % kColumns + 0.5) * kCell;
    const double top = static_cast<double>(i / kColumns) * (kCell + kLabel);
    drawTile(cr, tiles[i], cx, top + kCell / 2.0);
    drawLabel(cr,
              tiles[i].label + "  " + std::to_string(tiles[i].w) + "x" + std::to_string(tiles[i].h),
              cx, top + kCell + kLabel / 2.0 - 8);
    cairo_surface_destroy(tiles[i].image);
  }
  sheet.writePng(path);
}

}  // namespace bake
