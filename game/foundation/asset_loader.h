// AssetLoader: pictures by short name for this screen. On first use it measures the screen once
// and picks a resolution folder (sprites, the scroll-element atlas, the player figure) and a
// reference-screen folder with its file-name suffix (background pictures); the choice rules are
// in asset_classes.h. Start at initialize(); the visuals read the public fields directly.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace engine {
struct Sprite;
class SpriteAtlas;
class Texture;
namespace ui {
class Image;
}  // namespace ui
}  // namespace engine

namespace game {

class AssetLoader {
 public:
  /// Root of every picture path.
  static inline std::string baseFolder = "Sprites/";
  /// Set once the screen has been measured.
  static inline bool initialized = false;
  /// The screen's larger and smaller side, pixels.
  static inline int longScreenDimension = 0;
  static inline int shortScreenDimension = 0;
  /// The reference screen's folder and file-name suffix (background pictures).
  static inline std::string assetSubfolderName;
  static inline std::string assetSuffix = "@2x";
  /// The resolution folder ("720" … "2160") and the size of its artwork, pixels.
  static inline std::string newAssetSubfolderName;
  static inline int newAssetChosenWidth = 720;
  static inline int newAssetChosenHeight = 1280;
  /// Screen pixels per artwork pixel: short side / chosen width, long side / chosen height.
  static inline float newAssetScaleFactor = 1;
  static inline float newAssetScaleFactorY = 1;
  /// World y at which the scrolling targets enter: the top edge of the screen.
  static inline float rampStartPositionY = 0;
  /// World-scale correction for some iOS devices; 1 everywhere else.
  static inline float worldScale = 1;
  /// The scrolling elements' atlas once initializeScrollAtlas() has loaded it; lives until
  /// resetForTests().
  static inline std::shared_ptr<engine::SpriteAtlas> scrollElementsAtlas;

  /// Measures the screen and makes every choice, logging them. Only the first call does
  /// anything: a later change of screen size is not followed.
  static void initialize();

  /// Puts createSpriteFromAssetName(name) on `image`; with no such picture the image keeps the
  /// sprite it had.
  static void setSprite(engine::ui::Image& image, std::string_view name);
  /// The same from the largest folder ("Sprites/2160/"), whatever the screen.
  static void setBiggestSprite(engine::ui::Image& image, std::string_view name);
  /// A new sprite of the whole texture "Sprites/<resolution folder>/<name>", pivot at the
  /// centre; nullptr, with nothing logged, when there is no such picture. A picture baked
  /// smaller than its artwork (the full-screen ones) gets fewer pixels per unit, so it covers
  /// the artwork's world size.
  static std::shared_ptr<const engine::Sprite> createSpriteFromAssetName(std::string_view name);

  // Names under "Sprites/", without extension. Each one initialises the loader first.
  /// "<resolution folder>/<name>", e.g. "1080/blueButton".
  static std::string newAssetFilename(std::string_view name);
  /// "<reference folder>/<base><suffix>", e.g. "iPhone6/name@2x".
  static std::string assetFilename(std::string_view base);
  /// "<base><suffix>".
  static std::string assetFilenameNoSubfolder(std::string_view base);
  /// "<reference folder>/<base>".
  static std::string assetFilenameNoSuffix(std::string_view base);
  /// "<reference folder>/<base>-<reference folder>-<index>", e.g. "iPhoneX/noise-iPhoneX-3".
  static std::string backgroundAssetFilename(std::string_view base, int index);
  /// The background gradients' sprite names inside their atlas, e.g. "bottomGradient-iPhoneX".
  static std::string backgroundBottomGradientFilename();
  static std::string backgroundTopGradientFilename();

  /// Loads "Sprites/<resolution folder>/scrollElements" into scrollElementsAtlas unless it is
  /// loaded already; a failed load leaves it empty, and the next call tries again.
  static void initializeScrollAtlas();

  /// Back to the state before the first initialize(), so a test can measure another screen.
  static void resetForTests();
};

/// Calls AssetLoader::initializeScrollAtlas() when it starts, so a scene has the atlas before
/// its first dot appears.
class AssetLoaderInitializer : public engine::Component {
 protected:
  void start() override;
};

/// True when the picture "<path>.png" exists in the asset tree.
bool pictureExists(std::string_view path);
/// The texture "<path>.png", or nullptr without a logged line when there is no such picture:
/// a missing picture is an expected answer here, not a fault.
std::shared_ptr<engine::Texture> loadPictureIfPresent(std::string_view path);

}  // namespace game
