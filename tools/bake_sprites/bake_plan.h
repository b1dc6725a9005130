// BakePlan: the manifest turned into the list of files to write. Each output is one PNG (a
// sprite) or one PNG plus its .atlas.json (an atlas); each piece is one picture in it.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tools/bake_sprites/painters.h"

namespace bake {

struct Piece {
  std::string name;
  int width = 0, height = 0;  ///< pixels
  double scale = 1;           ///< pixels per master unit
  bool tile = false;          ///< repeats seamlessly: the atlas pads it by wrapping
  const nlohmann::json* entry = nullptr;
};

struct Output {
  std::string path;  ///< relative to the asset root, without extension
  bool atlas = false;
  bool onContactSheet = false;
  std::vector<Piece> pieces;
};

struct BakePlan {
  std::vector<Output> outputs;
  Palette palette;
  std::string boldFont, condensedFont;
};

/// Reads the manifest; throws std::invalid_argument naming the first bad entry.
BakePlan readPlan(const nlohmann::json& manifest);

/// Stable per-name seed, so a bake gives the same pictures every time.
uint32_t seedFor(const std::string& name, int salt);

}  // namespace bake
