/*
 * Looks up pixel sizes for the chosen asset folders and keeps them in static fields. A getter
 * passes its field to cached(), which runs cacheGridDimensions() while the field is still 0.
 * AssetLoader's folder names therefore have to be set before a size is of use, and a size that has
 * been filled is not refreshed by its getter when the folder changes later. The conversions need
 * none of this and work at any time.
 */
#include "game/visual/dimensions.h"

#include <array>
#include <string_view>

#include "engine/render/sprite.h"
#include "game/foundation/asset_classes.h"
#include "game/foundation/asset_loader.h"

namespace game {

namespace {

/// The sizes drawn for one reference screen, pixels.
struct LegacySizes {
  std::string_view assetSubfolderName;
  float lineWidth;
  float lineLength;
  float dotRadius;
  float dotInnerRadius;
  float rotatorDotRadius;
};

constexpr std::array<LegacySizes, 5> LEGACY_SIZES{{
    {SUBFOLDER_IPHONE_5, 5, 122, 58, 4, 34},
    {SUBFOLDER_IPHONE_6, 6, 136, 62, 5, 46},
    {SUBFOLDER_IPHONE_6_PLUS, 6, 204, 102, 6, 68},
    {SUBFOLDER_IPHONE_X, 8, 216, 94, 8, 49},
    {SUBFOLDER_IPAD_PRO_12, 10, 306, 108, 10, 80},
}};

/// The player ring's radius per resolution folder, pixels.
struct PlayerSize {
  std::string_view newAssetSubfolderName;
  float playerRadius;
};

constexpr std::array<PlayerSize, 4> PLAYER_SIZES{{
    {SUBFOLDER_720, 75},
    {SUBFOLDER_1080, 110},
    {SUBFOLDER_1440, 150},
    {SUBFOLDER_2160, 220},
}};

}  // namespace

float Dimensions::pixelToWorldCoordinates(float x) {
  return x / engine::PIXELS_PER_UNIT;
}

float Dimensions::worldToPixelCoordinates(float x) {
  return x * engine::PIXELS_PER_UNIT;
}

engine::Vec3 Dimensions::pixelToWorld(engine::Vec3 v) {
  return v / engine::PIXELS_PER_UNIT;
}

engine::Vec3 Dimensions::worldToPixel(engine::Vec3 v) {
  return v * engine::PIXELS_PER_UNIT;
}

// Takes the field by reference because cacheGridDimensions() writes to that same field: the return
// then reads the new size, where a copy would still hold 0.
float Dimensions::cached(const float& value) {
  if (value == 0)
    cacheGridDimensions();
  return value;
}

float Dimensions::gridWidth() {
  return cached(_gridWidth);
}

float Dimensions::gridHeight() {
  return cached(_gridHeight);
}

float Dimensions::margin() {
  return dotOuterRadius() * 0.25f;
}

float Dimensions::playerRadius() {
  return cached(_playerRadius);
}

float Dimensions::startingDotRadius() {
  return cached(_startingDotRadius);
}

float Dimensions::rotatorDotRadius() {
  return cached(_rotatorDotRadius);
}

float Dimensions::dotOuterRadius() {
  return cached(_dotRadius);
}

float Dimensions::dotInnerRadius() {
  return cached(_dotInnerRadius);
}

float Dimensions::lineLength() {
  return cached(_lineLength);
}

float Dimensions::lineWidth() {
  return cached(_lineWidth);
}

void Dimensions::cacheGridDimensions() {
  for (const LegacySizes& row : LEGACY_SIZES) {
    if (AssetLoader::assetSubfolderName != row.assetSubfolderName)
      continue;
    _lineWidth = row.lineWidth;
    _lineLength = row.lineLength;
    _dotRadius = row.dotRadius;
    _dotInnerRadius = row.dotInnerRadius;
    _rotatorDotRadius = row.rotatorDotRadius;
  }
  // The derived sizes need the row's values, so they come after the loop. For SUBFOLDER_IPHONE_X
  // the starting dot is 94 / 6, about 15.7, and a grid cell is 216 + 2 × 94 = 404 pixels wide and
  // high.
  _startingDotRadius = _dotRadius / 6;
  _gridWidth = _lineLength + 2 * _dotRadius;
  _gridHeight = _gridWidth;
  // The player ring has its own folder name and table. If only this lookup finds no row, the other
  // sizes are still filled, and playerRadius() repeats the whole fill at each call while its field
  // is 0.
  for (const PlayerSize& row : PLAYER_SIZES) {
    if (AssetLoader::newAssetSubfolderName == row.newAssetSubfolderName)
      _playerRadius = row.playerRadius;
  }
}

void Dimensions::resetForTests() {
  _gridWidth = _gridHeight = _dotRadius = _lineLength = _lineWidth = 0;
  _dotInnerRadius = _playerRadius = _startingDotRadius = _rotatorDotRadius = 0;
}

}  // namespace game
