// Asset loader: the choices and scales per screen and their log lines, the names built from
// them, sprites from the chosen and the largest folder, the scroll-element atlas, and the iOS
// helper's device table, suffixes, tall-screen pictures and world-scale correction.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"
#include "engine/render/image.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/services/services.h"
#include "engine/storage/assets.h"
#include "engine/ui/image.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/ios_helper.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty asset root on disk and a loader that has not measured a screen yet.
// Tests set the screen and write their pictures first, then call the loader, because its first use
// fixes the choices.
class AssetTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears what an interrupted earlier run of the same test may have left in the folder.
    fs::remove_all(root);
    fs::create_directories(root);
    engine::setAssetRoot(root);
    engine::Texture::clearCache();
    AssetLoader::resetForTests();
  }
  // The loader's choices, the texture cache, the asset root and the screen size outlive the
  // fixture object, so each is put back here before the next test in the process.
  void TearDown() override {
    AssetLoader::resetForTests();
    engine::Texture::clearCache();
    engine::setAssetRoot(previousRoot);
    engine::setHeadlessScreenSize({});
    fs::remove_all(root);
  }
  /// A PNG of the given size at asset path `path` (no extension).
  void picture(const std::string& path, int width, int height) {
    fs::create_directories((root / path).parent_path());
    // A failed write is recorded as a failure of the test, but the assertion returns only from
    // this helper.
    ASSERT_TRUE(engine::writePng(engine::Image::filled(width, height, {1, 1, 1, 1}),
                                 root / (path + ".png")));
  }
  // Unlike picture(), the path is used as it stands, so it carries its own extension.
  void text(const std::string& path, const std::string& content) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << content;
  }
  engine::ui::Image& image() {
    return engine::SceneObject::create("Picture").addComponent<engine::ui::Image>();
  }
  static void screen(int width, int height) { engine::setHeadlessScreenSize({width, height}); }

  engine::HeadlessApp h = engine::makeHeadlessApp();
  // Read while the fixture is constructed, before SetUp() points the engine at the temporary root,
  // so that TearDown() can restore it.
  const fs::path previousRoot = engine::assets().root();
  // One folder per test: ctest runs the tests of this file side by side.
  const fs::path root =
      fs::temp_directory_path() /
      ("flickbeat_asset_loader_" +
       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

using AssetLoaderTest = AssetTreeTest;
using iOSHelperTest = AssetTreeTest;

// The reference screen and the resolution folder are chosen separately: 1200x1920 takes the
// iPadPro12 reference, being too wide for a 1080 one, yet its nearest folder is 1080. The scales
// are the screen's sides over the chosen picture's sides, so 1080x2340 on 1080x1920 gives 1 across
// and 2340 / 1920 = 1.21875 up. The ramp starts at half the long side over 100: 2340 gives 1170
// pixels and 11.7.
TEST_F(AssetLoaderTest, ChoicesAndScalesFollowTheScreensSides) {
  const struct {
    int width, height;
    std::string reference, suffix, resolution;
    int chosenWidth, chosenHeight;
    float scale, scaleY, rampStartY;
  } cases[] = {
      {1080, 2340, "iPhoneX", "@3x", "1080", 1080, 1920, 1, 1.21875f, 11.7f},
      {720, 1280, "iPhone6", "@2x", "720", 720, 1280, 1, 1, 6.4f},
      {480, 800, "iPhone5", "@2x", "720", 720, 1280, 480 / 720.f, 0.625f, 4},
      {1200, 1920, "iPadPro12", "@3x", "1080", 1080, 1920, 1200 / 1080.f, 1, 9.6f},
      {3000, 4000, "iPadPro12", "@3x", "2160", 2160, 3840, 3000 / 2160.f, 4000 / 3840.f, 20},
      // Landscape reports sort the same way; an odd long side loses its half pixel (1171 px).
      {2341, 1081, "iPhoneX", "@3x", "1080", 1080, 1920, 1081 / 1080.f, 2341 / 1920.f, 11.71f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // initialize() measures only once, so without the reset every later case would see the first
    // case's choices.
    AssetLoader::resetForTests();
    screen(c.width, c.height);
    AssetLoader::initialize();
    EXPECT_TRUE(AssetLoader::initialized);
    EXPECT_EQ(AssetLoader::longScreenDimension, std::max(c.width, c.height));
    EXPECT_EQ(AssetLoader::shortScreenDimension, std::min(c.width, c.height));
    EXPECT_EQ(AssetLoader::assetSubfolderName, c.reference);
    EXPECT_EQ(AssetLoader::assetSuffix, c.suffix);
    EXPECT_EQ(AssetLoader::newAssetSubfolderName, c.resolution);
    EXPECT_EQ(AssetLoader::newAssetChosenWidth, c.chosenWidth);
    EXPECT_EQ(AssetLoader::newAssetChosenHeight, c.chosenHeight);
    EXPECT_FLOAT_EQ(AssetLoader::newAssetScaleFactor, c.scale);
    EXPECT_FLOAT_EQ(AssetLoader::newAssetScaleFactorY, c.scaleY);
    // The ramp start is compared with a tolerance, wide enough for float rounding and far narrower
    // than the 0.01 that one pixel is worth.
    EXPECT_NEAR(AssetLoader::rampStartPositionY, c.rampStartY, 1e-4);
    EXPECT_EQ(AssetLoader::worldScale, 1);  // not an iOS platform
  }
}

TEST_F(AssetLoaderTest, TheScreenIsMeasuredAndLoggedOnceAndLaterSizesAreNotFollowed) {
  screen(1080, 2340);
  engine::LogCapture log;
  AssetLoader::initialize();
  std::vector<std::string> lines;
  for (const engine::LogLine& line : log.lines()) {
    EXPECT_EQ(line.level, engine::LogLevel::INFO);
    lines.push_back(line.text);
  }
  // The whole list is compared, so the order of the lines and the number format, such as 1 without
  // decimals, are part of what is checked.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "AssetLoader.initialize() - Using: iPhoneX/@3x",
                       "AssetLoader.newAssetSubfolderName = 1080",
                       "AssetLoader chosen ramp size = 1080x1920",
                       "AssetLoader.newAssetScaleFactor = 1",
                       "AssetLoader.newAssetScaleFactorY = 1.21875",
                       "AssetLoader.rampStartPositionY = 11.7",
                   }));
  // Emptied so that the last check sees only what the second initialize() logs.
  log.clear();
  // A fresh measurement of this screen would pick the 2160 folder and a long side of 2732, so the
  // values below can only come from the first one.
  screen(2732, 2048);
  AssetLoader::initialize();
  EXPECT_EQ(AssetLoader::newAssetFilename("kick"), "1080/kick");
  EXPECT_EQ(AssetLoader::longScreenDimension, 2340);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AssetLoaderTest, EveryNameIsBuiltFromTheChoicesMadeOnFirstUse) {
  const struct {
    // A callable rather than a finished string: the name must be built inside the loop, after the
    // reset and with the case's screen in place.
    std::function<std::string()> build;
    std::string expected;
  } cases[] = {
      {[] { return AssetLoader::newAssetFilename("blueButton"); }, "720/blueButton"},
      {[] { return AssetLoader::assetFilename("name"); }, "iPhone6/name@2x"},
      {[] { return AssetLoader::assetFilenameNoSubfolder("Quillmere_Logo"); }, "Quillmere_Logo@2x"},
      {[] { return AssetLoader::assetFilenameNoSuffix("gradientSprites"); },
       "iPhone6/gradientSprites"},
      {[] { return AssetLoader::backgroundAssetFilename("noise", 3); }, "iPhone6/noise-iPhone6-3"},
      {[] { return AssetLoader::backgroundBottomGradientFilename(); }, "bottomGradient-iPhone6"},
      {[] { return AssetLoader::backgroundTopGradientFilename(); }, "topGradient-iPhone6"},
  };
  for (const auto& c : cases) {
    AssetLoader::resetForTests();
    // 750 is nearest to the 720 folder, while the reference screen is iPhone6 with @2x. Nothing
    // here calls initialize(), so each builder has to trigger it itself.
    screen(750, 1334);
    EXPECT_EQ(c.build(), c.expected);
    EXPECT_TRUE(AssetLoader::initialized) << c.expected;
  }
}

TEST_F(AssetLoaderTest, SetSpritePutsAWholeCentredSpriteFromTheChosenFolder) {
  screen(1080, 1920);
  // The two folders hold different sizes, so the width of the loaded texture tells which one was
  // read.
  picture("Sprites/1080/blueButton", 8, 4);
  picture("Sprites/720/blueButton", 2, 2);
  engine::ui::Image& button = image();
  AssetLoader::setSprite(button, "blueButton");
  const std::shared_ptr<const engine::Sprite> sprite = button.sprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name, "blueButton");
  EXPECT_EQ(sprite->texture->width(), 8);
  EXPECT_EQ(sprite->texture->height(), 4);
  EXPECT_EQ(sprite->rect.x, 0);
  EXPECT_EQ(sprite->rect.y, 0);
  EXPECT_EQ(sprite->rect.width, 8);
  EXPECT_EQ(sprite->rect.height, 4);
  EXPECT_EQ(sprite->pivot.x, 0.5f);
  EXPECT_EQ(sprite->pivot.y, 0.5f);
  // 8 pixels at 100 pixels to the world unit make 0.08.
  EXPECT_FLOAT_EQ(sprite->worldSize().x, 0.08f);
  // A new sprite per call, over the one texture the platform keeps.
  const auto again = AssetLoader::createSpriteFromAssetName("blueButton");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, sprite);
  // Comparing the pointers shows that both sprites share one texture instead of decoding the file
  // twice.
  EXPECT_EQ(again->texture, sprite->texture);
}

TEST_F(AssetLoaderTest, AFullScreenPictureBakedAtHalfSizeCoversItsArtworksWorld) {
  screen(1080, 1920);
  struct Case {
    const char* name;
    // How many artwork pixels one stored texel stands for. With 2, a picture 6 texels wide covers
    // 0.12 world units instead of 0.06; blueButton, with 1, is the ordinary case beside the four
    // full-screen pictures.
    float artworkPixelsPerTexel;
  };
  const Case cases[] = {
      {"ramp", 2}, {"ramp_flat", 2}, {"mask", 2}, {"masklines", 2}, {"blueButton", 1}};
  for (const Case& c : cases) {
    picture(std::string("Sprites/1080/") + c.name, 6, 10);
    picture(std::string("Sprites/2160/") + c.name, 12, 20);
    const auto sprite = AssetLoader::createSpriteFromAssetName(c.name);
    ASSERT_NE(sprite, nullptr) << c.name;
    // The rect stays in texels of the stored picture; only the world size is corrected.
    EXPECT_EQ(sprite->rect.width, 6) << c.name;
    EXPECT_FLOAT_EQ(sprite->worldSize().x, 0.06f * c.artworkPixelsPerTexel) << c.name;
    EXPECT_FLOAT_EQ(sprite->worldSize().y, 0.1f * c.artworkPixelsPerTexel) << c.name;
    engine::ui::Image& biggest = image();
    AssetLoader::setBiggestSprite(biggest, c.name);
    ASSERT_NE(biggest.sprite(), nullptr) << c.name;
    // The 2160 picture is 20 texels high, so a factor of 2 gives 0.4 units and blueButton 0.2. The
    // correction holds for both ways of loading.
    EXPECT_FLOAT_EQ(biggest.sprite()->worldSize().y, 0.2f * c.artworkPixelsPerTexel) << c.name;
  }
}

TEST_F(AssetLoaderTest, AMissingPictureLeavesTheImageAsItWasAndLogsNothing) {
  screen(720, 1280);
  picture("Sprites/720/heart", 3, 3);
  // The 720 screen must not fall back to this folder, although the picture exists there.
  picture("Sprites/1080/onlyHere", 3, 3);
  engine::ui::Image& heart = image();
  AssetLoader::setSprite(heart, "heart");
  const auto before = heart.sprite();
  ASSERT_NE(before, nullptr);
  // Capturing starts after the successful load, so the empty log at the end speaks for the failed
  // lookups alone.
  engine::LogCapture log;
  AssetLoader::setSprite(heart, "onlyHere");  // in another resolution folder only
  AssetLoader::setSprite(heart, "nothing");
  AssetLoader::setBiggestSprite(heart, "heart");  // there is no 2160 version
  EXPECT_EQ(heart.sprite(), before);
  EXPECT_EQ(AssetLoader::createSpriteFromAssetName("nothing"), nullptr);
  EXPECT_TRUE(log.lines().empty());
}

// A 480 pixel wide screen uses the 720 folder for ordinary sprites, which sets the chosen folder
// and the largest one as far apart as they can be.
TEST_F(AssetLoaderTest, SetBiggestSpriteReadsTheLargestFolderOnAnyScreen) {
  screen(480, 800);
  picture("Sprites/720/panel", 2, 2);
  picture("Sprites/2160/panel", 12, 6);
  engine::ui::Image& panel = image();
  AssetLoader::setBiggestSprite(panel, "panel");
  ASSERT_NE(panel.sprite(), nullptr);
  EXPECT_EQ(panel.sprite()->texture->width(), 12);
  EXPECT_EQ(panel.sprite()->name, "panel");
  // Back to the 720 picture: reading the largest folder once does not change the folder chosen for
  // the screen.
  AssetLoader::setSprite(panel, "panel");
  EXPECT_EQ(panel.sprite()->texture->width(), 2);
}

// Two 2x2 cells side by side fill the 4x2 picture the tests write next to it. The texture name
// must match that picture's file name.
constexpr char ATLAS_JSON[] = R"({"texture": "scrollElements.png", "width": 4, "height": 2,
  "sprites": {"kick": {"x": 0, "y": 0, "w": 2, "h": 2}, "snare": {"x": 2, "y": 0, "w": 2, "h": 2}}})";

TEST_F(AssetLoaderTest, TheScrollAtlasComesFromTheChosenFolderOnceAndIsRetriedAfterAFailure) {
  screen(1440, 2560);
  {
    engine::LogCapture quiet;  // the engine reports the missing atlas
    AssetLoader::initializeScrollAtlas();
  }
  // The screen is measured even though the atlas could not be loaded; only the atlas itself stays
  // null, which is what lets the next call try again.
  EXPECT_TRUE(AssetLoader::initialized);
  EXPECT_EQ(AssetLoader::scrollElementsAtlas, nullptr);

  picture("Sprites/1440/scrollElements", 4, 2);
  text("Sprites/1440/scrollElements.atlas.json", ATLAS_JSON);
  AssetLoader::initializeScrollAtlas();
  const auto atlas = AssetLoader::scrollElementsAtlas;
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->size(), 2u);
  EXPECT_NE(atlas->sprite("kick"), nullptr);

  // With the files gone, a second load could not succeed, so the same pointer afterwards shows
  // that a loaded atlas is kept and not read again.
  fs::remove_all(root / "Sprites");
  AssetLoader::initializeScrollAtlas();
  EXPECT_EQ(AssetLoader::scrollElementsAtlas, atlas);
}

TEST_F(AssetLoaderTest, TheInitializerComponentLoadsTheAtlasWhenItStarts) {
  screen(1080, 1920);
  picture("Sprites/1080/scrollElements", 4, 2);
  text("Sprites/1080/scrollElements.atlas.json", ATLAS_JSON);
  engine::SceneObject::create("Loader").addComponent<AssetLoaderInitializer>();
  EXPECT_EQ(AssetLoader::scrollElementsAtlas, nullptr);  // not before it starts
  // One step of the app is enough to start the component, and with it the loading.
  h.app->step();
  ASSERT_NE(AssetLoader::scrollElementsAtlas, nullptr);
  EXPECT_NE(AssetLoader::scrollElementsAtlas->sprite("snare"), nullptr);
}

// The platform name and the screen size decide together. The size 1242x2208 appears under both ios
// and web, so the difference between 0.85 and 1 comes from the platform alone.
TEST_F(AssetLoaderTest, WorldScaleIsCorrectedOnlyOnTheIOSPlatform) {
  const struct {
    std::string platform;
    int width, height;
    float worldScale;
  } cases[] = {
      {"ios", 1242, 2208, 0.85f},  // iPhone 6 Plus
      {"ios", 1242, 2688, 0.85f},  // iPhone XS Max
      {"ios", 828, 1792, 0.66f},   // iPhone XR
      {"ios", 1125, 2436, 1},      // iPhone X keeps its scale
      {"ios", 1080, 1920, 1},      // an unknown device
      {"web", 1242, 2208, 1},      // an iPhone's browser is not the iOS platform
      {"headless", 828, 1792, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platform + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    auto services = std::make_unique<engine::RecordingServices>();
    // The platform is set before the services are moved into the engine, because the local pointer
    // is empty after that.
    services->info.platform = c.platform;
    engine::setServices(std::move(services));
    // The world scale is worked out in initialize(), so the loader has to forget the previous
    // case's platform and screen.
    AssetLoader::resetForTests();
    screen(c.width, c.height);
    AssetLoader::initialize();
    EXPECT_FLOAT_EQ(AssetLoader::worldScale, c.worldScale);
  }
}

// Both sides must match exactly: 2208x1242 is an iPhone6Plus, while 2208x1241, one pixel off, is
// Unknown and gets no suffix.
TEST_F(iOSHelperTest, DevicesAreKnownByTheirScreenInEitherOrientation) {
  const struct {
    int longSide, shortSide;
    iOSDeviceType type;
    std::string suffix;
  } cases[] = {
      {960, 640, iOSDeviceType::iPhone4, "@2x"},
      {1136, 640, iOSDeviceType::iPhone5, "@2x"},
      {1024, 768, iOSDeviceType::iPad, "~ipad"},
      {1334, 750, iOSDeviceType::iPhone6, "@2x"},
      {2048, 1536, iOSDeviceType::iPadRetina, "@2x~ipad"},
      {2208, 1242, iOSDeviceType::iPhone6Plus, "@3x"},
      {2732, 2048, iOSDeviceType::iPadPro12, "@2x~ipad"},
      {2436, 1125, iOSDeviceType::iPhoneX, "@3x"},
      {2688, 1242, iOSDeviceType::iPhoneXSMax, "@3x"},
      {1792, 828, iOSDeviceType::iPhoneXR, "@3x"},
      {2224, 1668, iOSDeviceType::iPadPro10, "@2x~ipad"},
      {2388, 1668, iOSDeviceType::iPadPro11, "@2x~ipad"},
      {1920, 1080, iOSDeviceType::Unknown, ""},
      {2208, 1241, iOSDeviceType::Unknown, ""},
  };
  for (const auto& c : cases) {
    for (const bool portrait : {false, true}) {
      SCOPED_TRACE(std::to_string(c.longSide) + "x" + std::to_string(c.shortSide) +
                   (portrait ? " portrait" : " landscape"));
      // No reset is needed between cases, since the helper looks at the current screen on each
      // call, unlike the loader.
      screen(portrait ? c.shortSide : c.longSide, portrait ? c.longSide : c.shortSide);
      EXPECT_EQ(iOSHelper::GetiOSDeviceType(), c.type);
      EXPECT_EQ(iOSHelper::GetAssetName("Sprites/logo"), "Sprites/logo" + c.suffix);
    }
  }
}

TEST_F(iOSHelperTest, AnIPhone5PrefersItsTallScreenPicture) {
  // The @2x picture is 4 wide and the tall-screen one 6, so the width shows which file was loaded.
  picture("Sprites/logo@2x", 4, 4);
  const struct {
    int width, height;
    bool tallPresent;
    int expectedWidth;
  } cases[] = {
      {640, 1136, true, 6},   // iPhone 5: the tall-screen picture
      {640, 1136, false, 4},  // iPhone 5 without one: the @2x picture
      {750, 1334, true, 4},   // iPhone 6 never looks for it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + (c.tallPresent ? " with" : " without"));
    // An earlier case may have written the tall picture. Removing a file that is not there is no
    // error, so the first case passes through here as well.
    fs::remove(root / "Sprites/logo-568h@2x.png");
    if (c.tallPresent)
      picture("Sprites/logo-568h@2x", 6, 6);
    // The files change between cases under the same names, so a texture cached for the previous
    // case must not answer for this one.
    engine::Texture::clearCache();
    screen(c.width, c.height);
    const auto sprite = iOSHelper::LoadiOSSprite("Sprites/logo");
    const auto texture = iOSHelper::LoadiOSTexture("Sprites/logo");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(sprite->texture->width(), c.expectedWidth);
    EXPECT_EQ(texture->width(), c.expectedWidth);
    EXPECT_EQ(sprite->pivot.x, 0.5f);
  }
}

TEST_F(iOSHelperTest, AMissingPictureIsNoneAndLogsNothing) {
  picture("Sprites/logo", 4, 4);  // only the unsuffixed picture
  // This is an iPhone6Plus, which asks for the @3x name. The plain picture exists but does not
  // take its place.
  screen(1242, 2208);
  engine::LogCapture log;
  EXPECT_EQ(iOSHelper::LoadiOSSprite("Sprites/logo"), nullptr);
  EXPECT_EQ(iOSHelper::LoadiOSTexture("Sprites/logo"), nullptr);
  EXPECT_TRUE(log.lines().empty());
  screen(1080, 1920);  // unknown: the name alone
  EXPECT_NE(iOSHelper::LoadiOSTexture("Sprites/logo"), nullptr);
}

}  // namespace
}  // namespace game
