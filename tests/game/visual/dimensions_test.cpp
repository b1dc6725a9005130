// Dimensions: the sizes per asset class (set directly, and chosen from a screen), the retry of a
// size that found no class, the cache kept once filled, and the pixel/world conversions. Also
// the order of the drawing planes.
#include "game/visual/dimensions.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "engine/platform/headless/headless.h"
#include "engine/render/screen.h"
#include "game/foundation/asset_loader.h"
#include "game/visual/planes.h"

namespace game {
namespace {

// Checks sizes that live in static caches, filled on first use from two class names held by
// AssetLoader. One name, the legacy class, decides line and dot sizes; the other, the artwork
// class, decides the player ring. Tests either set the names directly or let AssetLoader choose
// them from a simulated screen, then read the getters. Because the caches outlive a test, the
// fixture clears them before and after and puts the default screen size back.
class DimensionsTest : public ::testing::Test {
 protected:
  DimensionsTest() { reset(); }
  ~DimensionsTest() override {
    reset();
    engine::setHeadlessScreenSize({});
  }
  // Both halves belong together: with the names cleared but the sizes kept, the next read would
  // still answer for the old class.
  static void reset() {
    AssetLoader::resetForTests();
    Dimensions::resetForTests();
  }
  // Skips the choice from a screen, so that pairs no screen need produce can be tried. It leaves
  // the cached sizes alone, which the retry and keep tests rely on.
  static void classes(const std::string& legacy, const std::string& artwork) {
    AssetLoader::assetSubfolderName = legacy;
    AssetLoader::newAssetSubfolderName = artwork;
  }

  engine::HeadlessApp h = engine::makeHeadlessApp();
};

// Pairs a static getter with its name, so that a failure inside a loop says which size was wrong.
struct Getter {
  const char* name;
  float (*get)();
};

const Getter GETTERS[] = {
    {"gridWidth", Dimensions::gridWidth},
    {"gridHeight", Dimensions::gridHeight},
    {"margin", Dimensions::margin},
    {"playerRadius", Dimensions::playerRadius},
    {"startingDotRadius", Dimensions::startingDotRadius},
    {"rotatorDotRadius", Dimensions::rotatorDotRadius},
    {"dotOuterRadius", Dimensions::dotOuterRadius},
    {"dotInnerRadius", Dimensions::dotInnerRadius},
    {"lineLength", Dimensions::lineLength},
    {"lineWidth", Dimensions::lineWidth},
};

TEST_F(DimensionsTest, IPhone6With1080Artwork) {
  classes("iPhone6", "1080");
  // Read first, on an empty cache: the cell's width is the line length plus a dot radius at both
  // ends, 136 + 124 = 260.
  EXPECT_FLOAT_EQ(Dimensions::gridWidth(), 136 + 2 * 62);
  EXPECT_FLOAT_EQ(Dimensions::gridHeight(), 260);
  // A sixth of the dot radius, 62 / 6; the margin below is a quarter of it, 62 / 4 = 15.5.
  EXPECT_NEAR(Dimensions::startingDotRadius(), 10.33f, 0.01f);
  EXPECT_FLOAT_EQ(Dimensions::playerRadius(), 110);
  EXPECT_FLOAT_EQ(Dimensions::dotOuterRadius(), 62);
  EXPECT_FLOAT_EQ(Dimensions::margin(), 15.5f);
  EXPECT_FLOAT_EQ(Dimensions::dotInnerRadius(), 5);
  EXPECT_FLOAT_EQ(Dimensions::rotatorDotRadius(), 46);
  EXPECT_FLOAT_EQ(Dimensions::lineLength(), 136);
  EXPECT_FLOAT_EQ(Dimensions::lineWidth(), 6);
}

TEST_F(DimensionsTest, SizesFollowTheClassesTheScreenGets) {
  // The last two rows share a legacy class and so their line, dot and grid sizes; the player
  // radius still differs, 150 against 220, because it follows the artwork.
  const struct {
    int width, height;
    float lineWidth, dotRadius, gridWidth, playerRadius;
  } cases[] = {
      {640, 1136, 5, 58, 238, 75},      // iPhone5, 720
      {750, 1334, 6, 62, 260, 75},      // iPhone6, 720
      {1080, 1920, 6, 102, 408, 110},   // iPhone6Plus (not iPhone6), 1080
      {1125, 2436, 8, 94, 404, 110},    // iPhoneX, 1080
      {1440, 2560, 10, 108, 522, 150},  // iPadPro12, 1440
      {2048, 2732, 10, 108, 522, 220},  // iPadPro12, 2160
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Without this the sizes of the previous row would be kept and the new screen ignored.
    reset();
    // The size has to be in place before initialize, which picks the classes from it.
    engine::setHeadlessScreenSize({c.width, c.height});
    AssetLoader::initialize();
    EXPECT_FLOAT_EQ(Dimensions::lineWidth(), c.lineWidth);
    EXPECT_FLOAT_EQ(Dimensions::dotOuterRadius(), c.dotRadius);
    EXPECT_FLOAT_EQ(Dimensions::gridWidth(), c.gridWidth);
    EXPECT_FLOAT_EQ(Dimensions::gridHeight(), c.gridWidth);
    // For the first row 58 / 6, about 9.67.
    EXPECT_FLOAT_EQ(Dimensions::startingDotRadius(), c.dotRadius / 6);
    EXPECT_FLOAT_EQ(Dimensions::playerRadius(), c.playerRadius);
  }
}

TEST_F(DimensionsTest, AnUnmatchedClassAnswersZeroAndIsTriedAgain) {
  classes("Android", "480");
  // Zero stands for a size not found and is not cached, so these reads do not spoil the later
  // ones.
  for (const Getter& g : GETTERS)
    EXPECT_EQ(g.get(), 0) << g.name;

  // The legacy class comes first: the player ring is still unknown and keeps retrying.
  classes("iPhoneX", "480");
  EXPECT_FLOAT_EQ(Dimensions::dotOuterRadius(), 94);
  EXPECT_FLOAT_EQ(Dimensions::gridWidth(), 216 + 2 * 94);
  // The artwork class is still unmatched, although the legacy sizes have been found.
  EXPECT_EQ(Dimensions::playerRadius(), 0);

  // The next read looks again and finds the ring; no reset is needed between.
  classes("iPhoneX", "1440");
  EXPECT_FLOAT_EQ(Dimensions::playerRadius(), 150);
  for (const Getter& g : GETTERS)
    EXPECT_GT(g.get(), 0) << g.name;
}

TEST_F(DimensionsTest, SizesOnceFoundAreKept) {
  classes("iPhone6", "1080");
  ASSERT_FLOAT_EQ(Dimensions::dotOuterRadius(), 62);
  ASSERT_FLOAT_EQ(Dimensions::playerRadius(), 110);

  classes("iPadPro12", "2160");
  EXPECT_FLOAT_EQ(Dimensions::dotOuterRadius(), 62);
  // First read after the switch, yet still 136 + 2 * 62: the line length was stored together with
  // the dot radius. Looked up now it would be 306, and the width 430.
  EXPECT_FLOAT_EQ(Dimensions::gridWidth(), 260);
  EXPECT_FLOAT_EQ(Dimensions::playerRadius(), 110);
}

TEST_F(DimensionsTest, PixelsAndWorldUnits) {
  EXPECT_FLOAT_EQ(Dimensions::pixelToWorldCoordinates(110), 1.1f);
  EXPECT_FLOAT_EQ(Dimensions::worldToPixelCoordinates(1.1f), 110);
  // The sign is kept; there is no clamping at the origin.
  EXPECT_FLOAT_EQ(Dimensions::pixelToWorldCoordinates(-250), -2.5f);

  // All three axes are scaled by 100, depth included, and the way back restores the input.
  const engine::Vec3 world = Dimensions::pixelToWorld({110, -50, 250});
  EXPECT_FLOAT_EQ(world.x, 1.1f);
  EXPECT_FLOAT_EQ(world.y, -0.5f);
  EXPECT_FLOAT_EQ(world.z, 2.5f);
  const engine::Vec3 pixels = Dimensions::worldToPixel(world);
  EXPECT_FLOAT_EQ(pixels.x, 110);
  EXPECT_FLOAT_EQ(pixels.y, -50);
  EXPECT_FLOAT_EQ(pixels.z, 250);
}

// A smaller value is nearer to the camera. The comparison is strict, so two planes sharing a depth
// fail too; a new plane belongs at its place in this list.
TEST(PlanesTest, FromTheCameraToTheGradientEachPlaneIsFarther) {
  const float nearToFar[] = {
      Planes::cameraPlane(),
      Planes::fadeOutPlane(),
      Planes::topMost(),
      Planes::uiPlane_BlendingAdd(),
      Planes::uiPlane_BlendingAlpha(),
      Planes::glowPlane_BlendingAdd(),
      Planes::tutorialOverlayPlane(),
      Planes::playerPlane_BlendingAlpha(),
      Planes::menuPlane_BlendingAdd(),
      Planes::menuPlane_BlendingAlpha(),
      Planes::dotsUpperPlane_BlendingMultiply(),
      Planes::dotsUpperPlane_BlendingAdd(),
      Planes::dotsUpperPlane_BlendingAlpha(),
      Planes::dotsSpritePlane_BlendingAdd(),
      Planes::dotsLowerPlane_BlendingAlpha(),
      Planes::starsPlane_BlendingAlpha(),
      Planes::noisePlane_BlendingMultiply(),
      Planes::backgroundPlane_BlendingAlpha(),
      Planes::gradientPlane_BlendingAlpha(),
  };
  // Starts at 1 because an entry is compared with the one before it; the index printed is that of
  // the farther plane.
  for (std::size_t i = 1; i < std::size(nearToFar); ++i)
    EXPECT_LT(nearToFar[i - 1], nearToFar[i]) << "plane " << i;
}

}  // namespace
}  // namespace game
