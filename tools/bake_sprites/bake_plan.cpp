/*
 * Expands the manifest into a flat list of outputs, working out the pixel size and scale of each
 * picture in them. readPlan() walks the sections in a fixed order: resolution folders, device
 * classes, root sprites, app icons. Each entry goes through resolutionPiece(), devicePiece() or
 * fixedOutput(), depending on whether its size follows the folder, the device's screen or nothing.
 * Pieces keep pointers into the manifest, so the JSON given to readPlan() must outlive the plan
 * and stay unmodified.
 */
#include "tools/bake_sprites/bake_plan.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bake {
namespace {

using nlohmann::json;

// The resolution folder whose pictures go on the contact sheet, and its device class.
constexpr int kSheetFolder = 1080;
const char* const kSheetClass = "iPhone6Plus";

// Returns a reference into `j`, not a copy; the entry pointers kept in pieces depend on that.
// `where` only serves the error text.
const json& field(const json& j, const std::string& key, const std::string& where) {
  const auto it = j.find(key);
  if (it == j.end())
    throw std::invalid_argument(where + ": missing field '" + key + "'");
  return *it;
}

std::pair<int, int> masterSize(const std::string& name, const json& entry) {
  const json& size = field(entry, "size", name);
  if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() ||
      !size[1].is_number_integer() || size[0].get<int>() < 1 || size[1].get<int>() < 1) {
    throw std::invalid_argument(name + ": 'size' must be [width, height] in whole pixels");
  }
  return {size[0].get<int>(), size[1].get<int>()};
}

// How much smaller than its artwork a picture is baked: soft pictures (the full-screen ramp and
// masks, the background's glows) keep their look at half size for a quarter of the memory.
double textureScale(const std::string& name, const json& entry) {
  const auto it = entry.find("textureScale");
  if (it == entry.end())
    return 1.0;
  if (!it->is_number() || it->get<double>() <= 0 || it->get<double>() > 1)
    throw std::invalid_argument(name + ": 'textureScale' must be a number in (0, 1]");
  return it->get<double>();
}

// A fixed entry keeps its master size and ignores both the folder and textureScale. Otherwise 300
// master pixels in folder 1080 with a textureScale of 0.5 get the scale 1080 / 2160 * 0.5 = 0.25,
// which makes 75 pixels.
Piece resolutionPiece(const std::string& name, const json& entry, int folder) {
  const auto [w, h] = masterSize(name, entry);
  const bool fixed = entry.value("fixed", false);
  const double scale = fixed ? 1.0 : folder / 2160.0 * textureScale(name, entry);
  auto size = [&](int master) {
    // Rounding could bring a very small picture down to 0 pixels, so 1 is the least.
    return fixed ? master : std::max(1, static_cast<int>(std::lround(master * scale)));
  };
  Piece p{name, size(w), size(h), scale, false, &entry};
  return p;
}

// `name` is a copy because its placeholder is replaced by the device's folder, so one manifest
// entry yields a differently named piece for each class.
Piece devicePiece(std::string name, const json& entry, const json& device) {
  const std::string folder = device.at("folder").get<std::string>();
  const auto at = name.find("{class}");
  if (at == std::string::npos)
    throw std::invalid_argument(name + ": name must contain {class}");
  // 7 is the length of "{class}"; only its first occurrence is replaced.
  name.replace(at, 7, folder);
  const json& size = field(entry, "size", name);
  const std::string kind = field(size, "kind", name).get<std::string>();
  const int longSide = device.at("long").get<int>(), shortSide = device.at("short").get<int>();
  Piece p{name, 0, 0, 1.0, kind == "tile", &entry};
  if (kind == "gradient") {
    // The long side sets the width and the short side the height. A long side of 2000 with 80
    // usable percent is widened to 2500, and a scale of 0.5 makes that 1250.
    const double s = field(size, "scale", name).get<double>();
    p.width = static_cast<int>(
        std::lround(longSide * 100.0 / device.at("usableWidthPercent").get<int>() * s));
    p.height = static_cast<int>(
        std::lround(shortSide * 100.0 / device.at("usableHeightPercent").get<int>() * s));
  } else if (kind == "tile") {
    // Tiles are square: a fraction of the long side, capped at the entry's "max".
    const int side =
        static_cast<int>(std::lround(longSide * field(size, "longFraction", name).get<double>()));
    p.width = p.height = std::min(side, field(size, "max", name).get<int>());
  } else {
    throw std::invalid_argument(name + ": size kind must be 'gradient' or 'tile'");
  }
  // Painted at its artwork's size in units, baked smaller: the game sizes background pictures
  // by the screen, not by their pixels, so they cover as much of it as before.
  p.scale = textureScale(name, entry);
  // The size above shrinks with p.scale: 1250 pixels at 0.5 become 625, and a canvas of that size
  // and scale is again 1250 units wide.
  p.width = std::max(1, static_cast<int>(std::lround(p.width * p.scale)));
  p.height = std::max(1, static_cast<int>(std::lround(p.height * p.scale)));
  return p;
}

// For pictures baked once at their master size, whatever the folder or device; they go on the
// contact sheet in each case.
Output fixedOutput(const std::string& path, const std::string& name, const json& entry) {
  const auto [w, h] = masterSize(name, entry);
  return Output{path, false, true, {Piece{name, w, h, 1.0, false, &entry}}};
}

}  // namespace

// An FNV-1a hash of the name's bytes, wrapping at 32 bits, so it does not vary between runs.
// Reading them as unsigned char keeps non-ASCII names independent of whether char is signed.
// Different salts give one name separate seeds, and salt 0 leaves the hash as it is.
uint32_t seedFor(const std::string& name, int salt) {
  uint32_t hash = 2166136261u;
  for (unsigned char ch : name)
    hash = (hash ^ ch) * 16777619u;
  return hash ^ static_cast<uint32_t>(salt) * 2654435761u;
}

BakePlan readPlan(const json& m) {
  BakePlan plan;
  for (const auto& [name, hex] : field(m, "palette", "manifest").items()) {
    plan.palette[name] = parseHex(hex.get<std::string>());
  }
  const json& fonts = field(m, "fonts", "manifest");
  plan.boldFont =
      field(field(fonts, "TEXT_BOLD", "fonts"), "source", "TEXT_BOLD").get<std::string>();
  plan.condensedFont = field(field(fonts, "PRICE", "fonts"), "source", "PRICE").get<std::string>();

  // Each folder gets its own set of the sprites and atlases: 2 folders with 3 sprites and 1 atlas
  // make 8 outputs.
  for (const auto& folderName : field(m, "resolutionFolders", "manifest")) {
    const std::string folder = folderName.get<std::string>();
    // Folder names must start with a number, since the scale is computed from it; std::stoi throws
    // otherwise.
    const int f = std::stoi(folder);
    for (const auto& [name, entry] : field(m, "sprites", "manifest").items()) {
      plan.outputs.push_back({"Sprites/" + folder + "/" + name,
                              false,
                              f == kSheetFolder,
                              {resolutionPiece(name, entry, f)}});
    }
    for (const auto& [atlas, entries] : field(m, "atlases", "manifest").items()) {
      Output out{"Sprites/" + folder + "/" + atlas, true, f == kSheetFolder, {}};
      for (const auto& [name, entry] : entries.items())
        out.pieces.push_back(resolutionPiece(name, entry, f));
      plan.outputs.push_back(std::move(out));
    }
  }
  for (const auto& device : field(m, "deviceClasses", "manifest")) {
    const std::string folder = device.at("folder").get<std::string>();
    for (const auto& [atlas, entries] : field(m, "deviceAtlases", "manifest").items()) {
      // Just one device class is shown on the contact sheet, as just one resolution folder is
      // above.
      Output out{"Sprites/" + folder + "/" + atlas, true, folder == kSheetClass, {}};
      for (const auto& [name, entry] : entries.items())
        out.pieces.push_back(devicePiece(name, entry, device));
      plan.outputs.push_back(std::move(out));
    }
  }
  for (const auto& [name, entry] : field(m, "rootSprites", "manifest").items()) {
    plan.outputs.push_back(fixedOutput("Sprites/" + name, name, entry));
  }
  for (const auto& [path, entry] : field(m, "appIcons", "manifest").items()) {
    // The manifest keys icons by their whole output path, so the piece is named after the last
    // part of it.
    plan.outputs.push_back(fixedOutput(path, path.substr(path.rfind('/') + 1), entry));
  }
  return plan;
}

}  // namespace bake
