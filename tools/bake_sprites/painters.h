// Painters: one function per kind of picture, chosen by the "paint" field of a manifest entry.
// Each draws on a Canvas in master units; SpriteDef gives it the entry's other fields.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "tools/bake_sprites/canvas.h"

namespace bake {

using Palette = std::map<std::string, Rgb>;

/// The fields of one manifest entry, read with clear errors for missing or mistyped ones.
class SpriteDef {
 public:
  SpriteDef(std::string name, const nlohmann::json& entry, const Palette& palette, uint32_t seed)
      : name_(std::move(name)), entry_(entry), palette_(palette), seed_(seed) {}

  const std::string& name() const { return name_; }
  /// The palette colour named by field `key` (for example "color": "kick").
  Rgb color(const std::string& key = "color") const { return paletteColor(text(key)); }
  Rgb paletteColor(const std::string& name) const;
  bool flag(const std::string& key) const;
  std::string text(const std::string& key) const;
  std::vector<std::string> list(const std::string& key) const;
  int number(const std::string& key, int fallback) const;
  uint32_t seed() const { return seed_; }

 private:
  std::string name_;
  const nlohmann::json& entry_;
  const Palette& palette_;
  uint32_t seed_;
};

using Painter = void (*)(Canvas&, const SpriteDef&);
using PainterMap = std::map<std::string, Painter>;

/// Every painter by name; throws std::invalid_argument naming an unknown one.
Painter findPainter(const std::string& name);

void addLightPainters(PainterMap& map);
void addScenePainters(PainterMap& map);
void addUiPainters(PainterMap& map);
void addPicturePainters(PainterMap& map);
void addHandPainters(PainterMap& map);

/// One movement's light (circle, ring, chevrons, arrow) centred at (cx, cy), `size` units across.
void drawLight(Canvas& c, const std::string& move, double cx, double cy, double size, Rgb color);
/// A faceted gem filling the box (x, y, w, h).
void drawGem(Canvas& c, double x, double y, double w, double h, Rgb color);
/// A heart filling the box (x, y, w, h), filled or as an outline.
void drawHeart(Canvas& c, double x, double y, double w, double h, Rgb color, bool full);

}  // namespace bake
