/*
 * Measures the screen once, fills AssetLoader's static fields from the asset_classes tables, and
 * builds picture names and sprites from them. The steps of initialize() feed one another: the two
 * sides select the table rows, and the chosen artwork size then gives the scales. The name
 * builders run initialize() themselves, so they may be called at any time, whereas code reading
 * the fields directly sees their defaults until it has run. Sprites are made by wholeSprite(),
 * which answers nullptr for an absent picture.
 */
#include "game/foundation/asset_loader.h"

#include <algorithm>
#include <cstdio>

#include <game_asset_names.h>

#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/services/services.h"
#include "engine/storage/assets.h"
#include "engine/ui/image.h"
#include "game/foundation/asset_classes.h"
#include "game/foundation/ios_helper.h"
#include "game/gameplay/constants.h"

namespace game {

namespace {

// What engine::services() reports on an iOS device.
constexpr std::string_view IOS_PLATFORM = "ios";

// Seven significant digits without trailing zeros: 1.26875 stays 1.26875, where std::to_string
// would give 1.268750. The longest result of this format fits well within the buffer.
std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

void chooseReferenceScreen() {
  const AssetType& type =
      chooseAssetType(AssetLoader::longScreenDimension, AssetLoader::shortScreenDimension);
  AssetLoader::assetSubfolderName = type.assetSubfolderName;
  AssetLoader::assetSuffix = type.assetSuffix;
  engine::log("AssetLoader.initialize() - Using: " + AssetLoader::assetSubfolderName + "/" +
              AssetLoader::assetSuffix);
}

void chooseResolution() {
  const ResolutionClass& chosen = chooseResolutionClass(AssetLoader::shortScreenDimension);
  AssetLoader::newAssetSubfolderName = chosen.folder;
  AssetLoader::newAssetChosenWidth = chosen.width;
  AssetLoader::newAssetChosenHeight = chosen.height;
  engine::log("AssetLoader.newAssetSubfolderName = " + AssetLoader::newAssetSubfolderName);
  engine::log("AssetLoader chosen ramp size = " + std::to_string(chosen.width) + "x" +
              std::to_string(chosen.height));
}

// Needs the sides and the chosen artwork size, so it runs after chooseResolution(). A 1125 x 2436
// screen gets the 1080 x 1920 class, hence factors of about 1.0417 and 1.26875, and a top edge
// 2436 - 1218 = 1218 pixels above the centre, which is then divided into world units. The halving
// is an integer division, so an odd long side of 1335 subtracts 667 and not 667.5.
void deriveScales() {
  // The chosen sizes come from the resolution table, so neither divisor is 0.
  AssetLoader::newAssetScaleFactor = static_cast<float>(AssetLoader::shortScreenDimension) /
                                     static_cast<float>(AssetLoader::newAssetChosenWidth);
  AssetLoader::newAssetScaleFactorY = static_cast<float>(AssetLoader::longScreenDimension) /
                                      static_cast<float>(AssetLoader::newAssetChosenHeight);
  engine::log("AssetLoader.newAssetScaleFactor = " + number(AssetLoader::newAssetScaleFactor));
  engine::log("AssetLoader.newAssetScaleFactorY = " + number(AssetLoader::newAssetScaleFactorY));

  // The scaled artwork height is the long side, so this is half the screen above its centre.
  const float topPixels =
      AssetLoader::newAssetScaleFactorY * static_cast<float>(AssetLoader::newAssetChosenHeight) +
      static_cast<float>(-AssetLoader::longScreenDimension / 2);
  AssetLoader::rampStartPositionY = topPixels / engine::PIXELS_PER_UNIT;
  engine::log("AssetLoader.rampStartPositionY = " + number(AssetLoader::rampStartPositionY));
}

// Leaves worldScale untouched on other platforms and for device types without a case here, so the
// field's initial 1 stands.
void correctWorldScaleOnIOS() {
  if (engine::services().systemInfo().platform != IOS_PLATFORM)
    return;
  switch (iOSHelper::GetiOSDeviceType()) {
    case iOSDeviceType::iPhone6Plus:
    case iOSDeviceType::iPhoneXSMax:
      AssetLoader::worldScale = 0.85f;
      break;
    case iOSDeviceType::iPhoneXR:
      AssetLoader::worldScale = 0.66f;
      break;
    default:
      break;
  }
}

std::shared_ptr<const engine::Sprite> wholeSprite(const std::string& path, std::string_view name) {
  auto texture = loadPictureIfPresent(path);
  if (!texture)
    return nullptr;
  auto sprite = engine::Sprite::whole(std::move(texture), std::string(name));
  // A picture baked smaller than its artwork covers as much of the world as the full-size one.
  const float textureScale = asset_names::sprites::textureScale(name);
  if (textureScale == 1)
    return sprite;
  // The scale goes on a copy, leaving the sprite from Sprite::whole() unchanged. At a texture
  // scale of 0.5 the pixels per unit are halved, so a 540-pixel texture spans the same world width
  // as its 1080-pixel artwork.
  auto scaled = std::make_shared<engine::Sprite>(*sprite);
  scaled->pixelsPerUnit *= textureScale;
  return scaled;
}

}  // namespace

// The order matters: both choices read the sides stored just before them, and deriveScales() reads
// the size that chooseResolution() stored.
void AssetLoader::initialize() {
  if (initialized)
    return;
  const engine::ScreenSize screen = engine::screenSize();
  longScreenDimension = std::max(screen.width, screen.height);
  shortScreenDimension = std::min(screen.width, screen.height);
  chooseReferenceScreen();
  initialized = true;
  chooseResolution();
  deriveScales();
  correctWorldScaleOnIOS();
}

void AssetLoader::setSprite(engine::ui::Image& image, std::string_view name) {
  if (auto sprite = createSpriteFromAssetName(name))
    image.setSprite(std::move(sprite));
}

// The folder is fixed, so unlike setSprite() this neither needs nor triggers initialize().
void AssetLoader::setBiggestSprite(engine::ui::Image& image, std::string_view name) {
  const std::string path = baseFolder + std::string(SUBFOLDER_2160) + "/" + std::string(name);
  if (auto sprite = wholeSprite(path, name))
    image.setSprite(std::move(sprite));
}

std::shared_ptr<const engine::Sprite> AssetLoader::createSpriteFromAssetName(
    std::string_view name) {
  // newAssetFilename() initialises the loader, so the resolution folder is already chosen when the
  // path is put together.
  return wholeSprite(baseFolder + newAssetFilename(name), name);
}

std::string AssetLoader::newAssetFilename(std::string_view name) {
  initialize();
  return newAssetSubfolderName + "/" + std::string(name);
}

std::string AssetLoader::assetFilename(std::string_view base) {
  initialize();
  return assetSubfolderName + "/" + std::string(base) + assetSuffix;
}

std::string AssetLoader::assetFilenameNoSubfolder(std::string_view base) {
  initialize();
  return std::string(base) + assetSuffix;
}

std::string AssetLoader::assetFilenameNoSuffix(std::string_view base) {
  initialize();
  return assetSubfolderName + "/" + std::string(base);
}

std::string AssetLoader::backgroundAssetFilename(std::string_view base, int index) {
  initialize();
  return assetSubfolderName + "/" + std::string(base) + "-" + assetSubfolderName + "-" +
         std::to_string(index);
}

std::string AssetLoader::backgroundBottomGradientFilename() {
  initialize();
  return Constants::BOTTOM_GRADIENT_NAME + "-" + assetSubfolderName;
}

std::string AssetLoader::backgroundTopGradientFilename() {
  initialize();
  return Constants::TOP_GRADIENT_NAME + "-" + assetSubfolderName;
}

// The early return keeps a loaded atlas shared by later callers. Otherwise initialize() has to
// come before the path is built, because newAssetSubfolderName is empty until then.
void AssetLoader::initializeScrollAtlas() {
  if (scrollElementsAtlas)
    return;
  initialize();
  scrollElementsAtlas =
      engine::SpriteAtlas::load(baseFolder + newAssetSubfolderName + "/scrollElements");
}

// These values repeat the field initialisers in the header, so a changed default or a new field
// has to be entered in both places. Clearing the initialized flag is what lets the next name
// request measure the screen again.
void AssetLoader::resetForTests() {
  baseFolder = "Sprites/";
  initialized = false;
  longScreenDimension = 0;
  shortScreenDimension = 0;
  assetSubfolderName.clear();
  assetSuffix = "@2x";
  newAssetSubfolderName.clear();
  newAssetChosenWidth = 720;
  newAssetChosenHeight = 1280;
  newAssetScaleFactor = 1;
  newAssetScaleFactorY = 1;
  rampStartPositionY = 0;
  worldScale = 1;
  scrollElementsAtlas.reset();
}

void AssetLoaderInitializer::start() {
  AssetLoader::initializeScrollAtlas();
}

// The extension is passed separately, so callers give the path without ".png", the same form that
// Texture::load() receives below.
bool pictureExists(std::string_view path) {
  return engine::assets().exists(path, ".png");
}

std::shared_ptr<engine::Texture> loadPictureIfPresent(std::string_view path) {
  if (!pictureExists(path))
    return nullptr;
  return engine::Texture::load(path);
}

}  // namespace game
