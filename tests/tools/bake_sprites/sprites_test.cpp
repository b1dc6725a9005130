// Every picture of the manifest exists in the baked tree, decodes, and has the size that its
// folder implies; atlases describe their texture truthfully; the picture folders a phone
// downloads are small enough for its first download, and what the game screen uploads fits a
// phone browser's graphics memory on every class of screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "game/foundation/asset_classes.h"
#include "tests/tools/bake_sprites/asset_tree.h"

namespace {

using asset_tree::decodePng;
using asset_tree::manifest;
using asset_tree::root;
using nlohmann::json;
using Sizes = std::map<std::string, std::pair<int, int>>;

std::pair<int, int> folderSize(const json& entry, int folder) {
  const int w = entry.at("size")[0], h = entry.at("size")[1];
  if (entry.value("fixed", false))
    return {w, h};
  // A picture baked smaller than its artwork, to be drawn scaled back up.
  const double scale = folder / 2160.0 * entry.value("textureScale", 1.0);
  auto size = [scale](int master) {
    return std::max(1, static_cast<int>(std::lround(master * scale)));
  };
  return {size(w), size(h)};
}

std::pair<int, int> deviceSize(const json& def, const json& device) {
  const json& size = def.at("size");
  const int longSide = device.at("long"), shortSide = device.at("short");
  std::pair<int, int> artwork;
  if (size.at("kind") == "gradient") {
    const double s = size.at("scale");
    artwork = {static_cast<int>(
                   std::lround(longSide * 100.0 / device.at("usableWidthPercent").get<int>() * s)),
               static_cast<int>(std::lround(shortSide * 100.0 /
                                            device.at("usableHeightPercent").get<int>() * s))};
  } else {
    const int side =
        std::min(static_cast<int>(std::lround(longSide * size.at("longFraction").get<double>())),
                 size.at("max").get<int>());
    artwork = {side, side};
  }
  // A background picture baked smaller than its artwork; the game sizes it by the screen.
  const double scale = def.value("textureScale", 1.0);
  auto baked = [scale](int side) {
    return std::max(1, static_cast<int>(std::lround(side * scale)));
  };
  return {baked(artwork.first), baked(artwork.second)};
}

bool overlap(const json& a, const json& b) {
  return a.at("x").get<int>() < b.at("x").get<int>() + b.at("w").get<int>() &&
         b.at("x").get<int>() < a.at("x").get<int>() + a.at("w").get<int>() &&
         a.at("y").get<int>() < b.at("y").get<int>() + b.at("h").get<int>() &&
         b.at("y").get<int>() < a.at("y").get<int>() + a.at("h").get<int>();
}

void expectAtlas(const std::filesystem::path& base, const Sizes& expected) {
  SCOPED_TRACE(base.string());
  const json atlas = asset_tree::readJson(base.string() + ".atlas.json");
  ASSERT_FALSE(atlas.is_discarded()) << "missing or malformed atlas description";
  EXPECT_EQ(atlas.value("texture", ""), base.filename().string() + ".png");
  const auto png = decodePng(base.string() + ".png");
  ASSERT_TRUE(png) << "atlas texture does not decode";
  EXPECT_EQ(atlas.value("width", 0), png->width);
  EXPECT_EQ(atlas.value("height", 0), png->height);
  const json& sprites = atlas.at("sprites");
  std::set<std::string> names;
  for (const auto& [name, rect] : sprites.items())
    names.insert(name);
  std::set<std::string> wanted;
  for (const auto& [name, size] : expected)
    wanted.insert(name);
  EXPECT_EQ(names, wanted);
  for (const auto& [name, size] : expected) {
    if (!sprites.contains(name))
      continue;
    const json& r = sprites.at(name);
    EXPECT_EQ(r.at("w").get<int>(), size.first) << name;
    EXPECT_EQ(r.at("h").get<int>(), size.second) << name;
    EXPECT_GE(r.at("x").get<int>(), 0) << name;
    EXPECT_GE(r.at("y").get<int>(), 0) << name;
    EXPECT_LE(r.at("x").get<int>() + r.at("w").get<int>(), png->width) << name;
    EXPECT_LE(r.at("y").get<int>() + r.at("h").get<int>(), png->height) << name;
    EXPECT_DOUBLE_EQ(r.at("pivotX").get<double>(), 0.5) << name;
    EXPECT_DOUBLE_EQ(r.at("pivotY").get<double>(), 0.5) << name;
  }
  for (auto a = sprites.begin(); a != sprites.end(); ++a) {
    for (auto b = std::next(a); b != sprites.end(); ++b) {
      EXPECT_FALSE(overlap(*a, *b)) << a.key() << " overlaps " << b.key();
    }
  }
}

void expectPng(const std::filesystem::path& path, std::pair<int, int> size) {
  const auto png = decodePng(path);
  ASSERT_TRUE(png) << path << " is missing or does not decode";
  EXPECT_EQ(png->width, size.first) << path;
  EXPECT_EQ(png->height, size.second) << path;
}

TEST(assets_Sprites, EverySpriteDecodesAtItsFolderSizeInEveryResolutionFolder) {
  for (const auto& folder : manifest().at("resolutionFolders")) {
    const std::string name = folder;
    for (const auto& [sprite, entry] : manifest().at("sprites").items()) {
      expectPng(root() / "Sprites" / name / (sprite + ".png"), folderSize(entry, std::stoi(name)));
    }
  }
}

TEST(assets_Sprites, MakerLogosAndAppIconsDecodeAtTheirSizes) {
  for (const auto& [name, entry] : manifest().at("rootSprites").items()) {
    expectPng(root() / "Sprites" / (name + ".png"), folderSize(entry, 2160));
  }
  for (const auto& [path, entry] : manifest().at("appIcons").items()) {
    expectPng(root() / (path + ".png"), folderSize(entry, 2160));
  }
}

TEST(assets_Sprites, MakerLogoExistsForEveryDeviceClassSuffix) {
  for (const auto& device : manifest().at("deviceClasses")) {
    const std::string name = "Quillmere_Logo" + device.at("suffix").get<std::string>();
    EXPECT_TRUE(manifest().at("rootSprites").contains(name)) << name;
  }
}

TEST(assets_Atlases, ResolutionAtlasesHoldEveryEntryAtItsFolderSize) {
  for (const auto& folder : manifest().at("resolutionFolders")) {
    const std::string name = folder;
    for (const auto& [atlas, entries] : manifest().at("atlases").items()) {
      Sizes sizes;
      for (const auto& [entry, def] : entries.items())
        sizes[entry] = folderSize(def, std::stoi(name));
      expectAtlas(root() / "Sprites" / name / atlas, sizes);
    }
  }
}

TEST(assets_Atlases, BackgroundAtlasesHoldTheirPicturesForEveryDeviceClass) {
  for (const auto& device : manifest().at("deviceClasses")) {
    const std::string folder = device.at("folder");
    for (const auto& [atlas, entries] : manifest().at("deviceAtlases").items()) {
      Sizes sizes;
      for (const auto& [pattern, def] : entries.items()) {
        std::string name = pattern;
        name.replace(name.find("{class}"), 7, folder);
        sizes[name] = deviceSize(def, device);
      }
      expectAtlas(root() / "Sprites" / folder / atlas, sizes);
    }
  }
}

TEST(assets_Atlases, BackgroundLayersHaveThreeTilesAndBothGradients) {
  const json& atlases = manifest().at("deviceAtlases");
  for (const char* layer :
       {"backgroundNoiseSprites", "backgroundStarsSprites", "backgroundDotsSprites"}) {
    EXPECT_EQ(atlases.at(layer).size(), 3u) << layer;
  }
  for (const auto& [constant, base] : manifest().at("gradientNames").items()) {
    EXPECT_TRUE(atlases.at("gradientSprites").contains(base.get<std::string>() + "-{class}"))
        << constant;
  }
}

// The two folders a 1080-class phone (iPhoneX screen) downloads, as baked: palette pictures
// keep them under this; the full-colour bake is over twice as big.
TEST(assets_Sprites, APhonesPictureFoldersAreLight) {
  constexpr std::uintmax_t MOST_BYTES = 2'800'000;
  std::uintmax_t bytes = 0;
  for (const char* folder : {"Sprites/1080", "Sprites/iPhoneX"}) {
    for (const auto& entry : std::filesystem::directory_iterator(root() / folder))
      bytes += entry.is_regular_file() ? entry.file_size() : 0;
  }
  EXPECT_GT(bytes, 0u);
  EXPECT_LE(bytes, MOST_BYTES);
}

// Graphics memory of a decoded picture at 4 bytes a pixel: the renderer keeps pictures with no
// colour at 2, so this is what the game uploads at most.
double uploadedMegabytes(const std::filesystem::path& png) {
  const auto size = decodePng(png);
  EXPECT_TRUE(size) << png;
  return size ? size->width * 4.0 * size->height / 1e6 : 0;
}

// One screen of each class the game supports; the folders each gets are the game's own choice.
constexpr std::pair<int, int> SCREENS[] = {{720, 1280},  {1080, 1920}, {1125, 2436},
                                           {1440, 2560}, {2048, 2732}, {2160, 3840}};

struct GameScreenMemory {
  double pictures = 0;    ///< the ramp and both masks
  double atlases = 0;     ///< the scroll elements and the player figure
  double background = 0;  ///< the device class's gradients and layer tiles
  double total() const { return pictures + atlases + background; }
};

GameScreenMemory gameScreenMemory(const std::string& resolution, const std::string& device) {
  const std::filesystem::path dir = root() / "Sprites" / resolution;
  GameScreenMemory m;
  // The game screen loads one of the two ramps, and both masks.
  m.pictures =
      std::max(uploadedMegabytes(dir / "ramp.png"), uploadedMegabytes(dir / "ramp_flat.png")) +
      uploadedMegabytes(dir / "mask.png") + uploadedMegabytes(dir / "masklines.png");
  for (const auto& [atlas, entries] : manifest().at("atlases").items())
    m.atlases += uploadedMegabytes(dir / (atlas + ".png"));
  for (const auto& [atlas, entries] : manifest().at("deviceAtlases").items())
    m.background += uploadedMegabytes(root() / "Sprites" / device / (atlas + ".png"));
  return m;
}

TEST(assets_Sprites, TheGameScreensPicturesFitAPhoneBrowsersGraphicsMemoryInEveryClass) {
  // A phone's browser may drop the GL context for much more than this.
  constexpr double BUDGET_MB = 64;
  std::set<std::string> folders;
  for (const auto& [width, height] : SCREENS) {
    const std::string resolution(game::chooseResolutionClass(width).folder);
    const std::string device(game::chooseAssetType(height, width).assetSubfolderName);
    folders.insert(resolution);
    const GameScreenMemory m = gameScreenMemory(resolution, device);
    std::printf(
        "graphics memory %dx%d (%s + %s): %.1f MB = pictures %.1f + atlases %.1f + "
        "background %.1f\n",
        width, height, resolution.c_str(), device.c_str(), m.total(), m.pictures, m.atlases,
        m.background);
    EXPECT_LE(m.total(), BUDGET_MB) << resolution << " + " << device;
  }
  // Every resolution folder is some screen's.
  std::set<std::string> baked;
  for (const auto& folder : manifest().at("resolutionFolders"))
    baked.insert(folder.get<std::string>());
  EXPECT_EQ(folders, baked);
}

}  // namespace
