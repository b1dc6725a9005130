// The background grid on a 1080 × 1920 portrait screen (the "iPhone6Plus" reference pictures),
// on a 200 Hz headless clock: what setup() builds, the alphas, the flip, the three speeds, the
// recycling of a row at the screen's edge, the intro, the breathing, the segment colours and the
// rainbow, and a backdrop with missing pictures or objects.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/foundation/colors.h"
#include "game/visual/background_grid.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

constexpr double FRAME = 0.005;
// Colours the rainbow test expects along the cycle: the bottom gradient reaches mint and then
// yellow, the top one lilac and then dark green.
constexpr engine::Color MINT{0.3f, 0.85f, 0.55f, 1};
constexpr engine::Color YELLOW{0.9f, 0.9f, 0.35f, 1};
constexpr engine::Color LILAC{0.8f, 0.5f, 0.9f, 1};
constexpr engine::Color DARK_GREEN{0.3f, 0.6f, 0.3f, 1};

// The object must carry a SpriteRenderer, because the component is dereferenced without a null
// check.
engine::SpriteRenderer& spriteOf(const engine::Ref<engine::SceneObject>& object) {
  return *object->getComponent<engine::SpriteRenderer>();
}

::testing::AssertionResult near(engine::Color a, engine::Color e, float tolerance = 1e-3f) {
  // Each channel, alpha included, must lie within the tolerance on its own; one channel being off
  // is enough to fail, and the message then prints both colours.
  if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
      std::abs(a.b - e.b) <= tolerance && std::abs(a.a - e.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") expected (" << e.r << ", "
         << e.g << ", " << e.b << ", " << e.a << ")";
}

/// A seed whose first coin (random integer in [0, 2)) gives the flip asked for.
std::uint64_t seedForFlip(float flip) {
  // The search has no upper bound and ends at the first seed whose draw matches: 0 stands for a
  // positive flip, 1 for a negative one. It draws from a local generator, so the engine's shared
  // one is left untouched.
  for (std::uint64_t seed = 1;; ++seed) {
    engine::Random probe(seed);
    if ((probe.range(0, 2) == 0) == (flip > 0))
      return seed;
  }
}

/// The rainbow's time factor that setup() draws after the flip and the shuffle.
float rainbowFactor(std::uint64_t seed) {
  // Replays setup()'s draws in the same order, because each draw moves the generator on. The coin
  // and the three shuffle draws are thrown away, even the last, whose range [2, 3) has one
  // possible value. The float that follows gives a factor from 2 to 4 seconds. If setup() draws in
  // another order, this has to follow.
  engine::Random probe(seed);
  probe.range(0, 2);
  for (int i = 0; i < 3; ++i)
    probe.range(i, 3);
  return 2 + probe.range(0.0f, 2.0f);
}

// Builds a world with a camera and an unbuilt grid, and runs one frame. setup() is left to each
// test, so that a test can change the grid's fields first. The camera and grid pointers are plain
// references into the world's scene and do not own what they point to.
class BackgroundGridTest : public ::testing::Test {
 protected:
  explicit BackgroundGridTest(GameWorldDef def = {}) : world(def) {
    world.backend().setFrameLength(FRAME);
    camera = &engine::SceneObject::create("Main Camera");
    camera->setLocalPosition({0, 0, -300});
    grid = &engine::SceneObject::create("BackgroundGrid").addComponent<BackgroundGrid>();
    grid->mainCamera = camera;
    world.app().runFrames(1);
  }
  // Seeds the shared generator immediately before grid->setup(), so that the coin is the first
  // number drawn and the flip is the one asked for. The seed is kept so that rainbowFactor() can
  // replay the same draws.
  void setup(float flip = 1) {
    seed = seedForFlip(flip);
    engine::random().seed(seed);
    grid->setup();
  }
  void runSeconds(double seconds) {
    // Rounds instead of truncating, so a quotient slightly under a whole number does not lose a
    // frame: 1.25 s is 250 frames.
    world.app().runFrames(static_cast<int>(std::lround(seconds / FRAME)));
  }
  // The distance between neighbouring tiles, read from the grid at each call; it means something
  // only after setup().
  float t() const { return grid->tileOffset; }

  GameWorld world;
  engine::SceneObject* camera = nullptr;
  BackgroundGrid* grid = nullptr;
  std::uint64_t seed = 0;
};

TEST_F(BackgroundGridTest, BuildsTheGradientsOnTheCameraAndThreeLayersOfNineTiles) {
  setup();
  // At 100 pixels to a unit, 1920 pixels are 19.2 units, and the bottom edge lies half of that
  // below the centre.
  EXPECT_FLOAT_EQ(grid->screenBottomOffset, -9.6f);
  for (const auto* gradient : {&grid->bottomGradient, &grid->topGradient}) {
    EXPECT_EQ((*gradient)->parent(), camera);
    EXPECT_EQ((*gradient)->position(), (engine::Vec3{0, 0, 300}));
    EXPECT_EQ((*gradient)->localEulerAngles().z, 90);
    EXPECT_EQ(spriteOf(*gradient).sortingLayerName(), "Gradients");
  }
  EXPECT_EQ(grid->bottomGradient->name(), "BottomGradient");
  EXPECT_EQ(spriteOf(grid->bottomGradient).sprite()->name, "bottomGradient-iPhone6Plus");
  EXPECT_EQ(spriteOf(grid->topGradient).sprite()->name, "topGradient-iPhone6Plus");
  EXPECT_TRUE(near(spriteOf(grid->bottomGradient).color(),
                   Colors::particleSystemColor2(ColorScheme::COLOR_GREEN).withAlpha(0.8f)));
  EXPECT_TRUE(near(spriteOf(grid->topGradient).color(),
                   Colors::particleSystemColor(ColorScheme::COLOR_GREEN).withAlpha(1)))
      << "the full alpha of setup()'s setAlpha(1)";
  // The 505 × 300 artwork baked at half, 253 × 150 pixels, 95 % × 90 % usable:
  // max(1920 / 240, 1080 / 135), as large on screen as the artwork would be.
  EXPECT_FLOAT_EQ(grid->gradientRatio, 8);
  EXPECT_FLOAT_EQ(grid->bottomGradient->localScale().x, 8);

  // Noise tiles of 480 pixels at scale 2 cover half the long side: 9.6 units apart.
  EXPECT_FLOAT_EQ(grid->noiseTextureScale, 2);
  EXPECT_FLOAT_EQ(grid->starsTextureScale, 1);
  EXPECT_FLOAT_EQ(t(), 9.6f);
  EXPECT_EQ(grid->backgroundNoiseRoot->position(), (engine::Vec3{0, 0, 150}));
  EXPECT_EQ(grid->backgroundStarsRoot->position(), (engine::Vec3{0, 0, 100}));
  struct Layer {
    const BackgroundTileLayer& tiles;
    const engine::Ref<engine::SceneObject>& root;
    const char* name;
    const char* sortingLayer;
    float alpha;
  };
  for (const Layer& layer :
       {Layer{grid->noiseTiles, grid->backgroundNoiseRoot, "BackgroundNoiseTile", "Noise", 1},
        Layer{grid->starsTiles, grid->backgroundStarsRoot, "StarsTile", "Stars", 0.95f},
        Layer{grid->dotsTiles, grid->backgroundDotsRoot, "DotsTile", "Dots", 0.85f}}) {
    SCOPED_TRACE(layer.name);
    EXPECT_EQ(layer.root->childCount(), 9);
    // Sprites are collected by address, so nine tiles giving three entries proves that the
    // pictures are shared and not loaded per tile.
    std::set<const engine::Sprite*> pictures;
    layer.tiles.forEach([&](engine::SceneObject& tile) {
      EXPECT_EQ(tile.name(), layer.name);
      EXPECT_EQ(tile.parent(), layer.root.get());
      EXPECT_EQ(spriteOf(tile.ref()).sortingLayerName(), layer.sortingLayer);
      EXPECT_TRUE(near(spriteOf(tile.ref()).color(), {1, 1, 1, layer.alpha}));
      pictures.insert(spriteOf(tile.ref()).sprite().get());
    });
    EXPECT_EQ(pictures.size(), 3u) << "centre, edges and corners";
    EXPECT_EQ(spriteOf(layer.tiles.top).sprite(), spriteOf(layer.tiles.left).sprite());
    EXPECT_EQ(spriteOf(layer.tiles.topLeft).sprite(), spriteOf(layer.tiles.bottomRight).sprite());
    EXPECT_EQ(layer.tiles.topRight->position().x, 9.6f);
    EXPECT_EQ(layer.tiles.topRight->position().y, 9.6f);
    EXPECT_EQ(layer.tiles.bottomLeft->position().x, -9.6f);
    EXPECT_EQ(layer.tiles.bottomLeft->position().y, -9.6f);
    EXPECT_EQ(layer.tiles.center->position().xy(), (engine::Vec2{}));
  }
}

// Each layer's alpha is the argument times its ceiling: 0.65 × 0.8 = 0.52 for the bottom gradient,
// 0.65 × 0.85 = 0.5525 for the dots and 0.65 × 0.95 = 0.6175 for the stars.
TEST_F(BackgroundGridTest, SetAlphaScalesEachLayerToItsOwnCeilingButLeavesTheNoise) {
  setup();
  grid->setAlpha(0.65f);
  EXPECT_FLOAT_EQ(spriteOf(grid->bottomGradient).alpha(), 0.52f);
  EXPECT_FLOAT_EQ(spriteOf(grid->topGradient).alpha(), 0.65f);
  EXPECT_FLOAT_EQ(spriteOf(grid->dotsTiles.bottom).alpha(), 0.5525f);
  EXPECT_FLOAT_EQ(spriteOf(grid->starsTiles.topLeft).alpha(), 0.6175f);
  EXPECT_FLOAT_EQ(spriteOf(grid->noiseTiles.center).alpha(), 1);
}

TEST_F(BackgroundGridTest, TheFlipMirrorsTheGradientsAndTheDotsLeftToRight) {
  for (float flip : {1.0f, -1.0f}) {
    SCOPED_TRACE(flip);
    // A grid that is already set up keeps its backdrop, so each flip needs a fresh component.
    grid->object().destroy();
    grid = &engine::SceneObject::create("BackgroundGrid").addComponent<BackgroundGrid>();
    grid->mainCamera = camera;
    setup(flip);
    ASSERT_EQ(grid->gradientFlip, flip);
    // A point right of the gradient picture's centre (its own +y, turned a quarter) shows
    // left of the screen's centre, unless flipped; its far end stays at the same height.
    const engine::Mat4 m = grid->bottomGradient->worldMatrix();
    // Multiplying by the flip lets one check serve both cases: x must be negative for 1 and
    // positive for -1.
    EXPECT_LT(m.transformPoint({0, 1, 0}).x * flip, 0);
    EXPECT_GT(m.transformPoint({1, 0, 0}).y, 0) << "the bottom picture's end stays at the bottom";
    EXPECT_EQ(grid->dotsTiles.center->localScale().x > 0, flip > 0);
    EXPECT_GT(grid->starsTiles.center->localScale().x, 0);
    EXPECT_GT(grid->noiseTiles.center->localScale().x, 0);
  }
}

TEST_F(BackgroundGridTest, EachLayerFallsAtItsOwnSpeed) {
  setup();
  // An offset of 0.03 moves the noise by a half of it (0.015), the stars by an eighth (0.00375)
  // and the dots by a twentieth (0.0015). Tiles keep their x and their spacing.
  grid->scrollDownByOffset(0.03f);
  EXPECT_NEAR(grid->noiseTiles.center->localPosition().y, -0.015f, 1e-6f);
  EXPECT_NEAR(grid->noiseTiles.topRight->localPosition().y, 9.6f - 0.015f, 1e-5f);
  EXPECT_NEAR(grid->starsTiles.bottomLeft->localPosition().y, -9.6f - 0.00375f, 1e-5f);
  EXPECT_NEAR(grid->dotsTiles.left->localPosition().y, -0.0015f, 1e-6f);
  EXPECT_EQ(grid->dotsTiles.left->localPosition().x, -9.6f);
}

TEST_F(BackgroundGridTest, ARowIsRecycledOnlyOnceItsUpperEdgeIsStrictlyBelowTheScreen) {
  setup();
  BackgroundTileLayer& stars = grid->starsTiles;
  const float edge = grid->screenBottomOffset;
  // The bottom row's upper edge exactly on the screen's bottom edge.
  float y = edge - t() / 2;
  // The comparison under test is strict, so y + t() / 2 has to equal the edge to the last bit. The
  // first loop climbs one float at a time while the sum is below the edge, the second descends
  // while it is above, and the assertion confirms that they met.
  while (y + t() / 2 < edge)
    y = std::nextafter(y, 0.0f);
  while (y + t() / 2 > edge)
    y = std::nextafter(y, -100.0f);
  ASSERT_EQ(y + t() / 2, edge);
  const float shift = y - stars.bottom->localPosition().y;
  // All nine tiles move by the same shift, so the rows keep their spacing and the bottom row alone
  // reaches the edge.
  stars.forEach([shift](engine::SceneObject& tile) {
    tile.setLocalPosition(tile.localPosition() + engine::Vec3{0, shift, 0});
  });
  // These are copies, not references to the layer's fields, because recycling reassigns those
  // fields.
  const engine::Ref<engine::SceneObject> oldBottom = stars.bottom;
  const engine::Ref<engine::SceneObject> oldTop = stars.top;
  const engine::Ref<engine::SceneObject> oldCentre = stars.center;
  // A zero offset moves nothing, so this call exercises the edge check alone.
  grid->scrollDownByOffset(0);
  EXPECT_EQ(stars.bottom, oldBottom) << "on the edge it stays";

  stars.forEach([](engine::SceneObject& tile) {
    engine::Vec3 p = tile.localPosition();
    // Lowers each tile by the smallest step a float can take, enough to put the bottom row's upper
    // edge past the screen's.
    tile.setLocalPosition({p.x, std::nextafter(p.y, -100.0f), p.z});
  });
  const engine::Vec3 topWas = oldTop->localPosition();
  grid->scrollDownByOffset(0);
  // The three rows swap roles in a ring: bottom becomes top, top becomes centre and centre becomes
  // bottom. The moved row is placed one spacing above the old top, with its left and right tiles
  // still on their own sides.
  EXPECT_EQ(stars.top, oldBottom) << "the bottom row goes on top";
  EXPECT_EQ(stars.center, oldTop);
  EXPECT_EQ(stars.bottom, oldCentre);
  EXPECT_EQ(oldBottom->localPosition(), (topWas + engine::Vec3{0, t(), 0}));
  EXPECT_EQ(stars.topLeft->localPosition(), (topWas + engine::Vec3{-t(), t(), 0}));
  EXPECT_EQ(stars.topRight->localPosition(), (topWas + engine::Vec3{t(), t(), 0}));
}

TEST_F(BackgroundGridTest, TheLayersFallForeverWithTheSameTilesCoveringTheScreen) {
  setup();
  std::set<const engine::SceneObject*> before;
  grid->noiseTiles.forEach([&](engine::SceneObject& tile) { before.insert(&tile); });
  const float edge = grid->screenBottomOffset;
  int recycled = 0;
  for (int frame = 0; frame < 400; ++frame) {
    const auto* lowest = grid->noiseTiles.bottom.get();
    grid->scrollDownByOffset(0.5f);
    recycled += grid->noiseTiles.bottom.get() != lowest ? 1 : 0;
    for (const BackgroundTileLayer* layer :
         {&grid->noiseTiles, &grid->starsTiles, &grid->dotsTiles}) {
      // Three rows of 9.6 units barely cover the 19.2 of the screen. Just before a recycle the
      // bottom row is centred at -14.4 and the top row at 4.8, whose upper edge is exactly 9.6;
      // just after it, the lowest edge is at -9.6.
      ASSERT_LE(layer->bottom->localPosition().y - t() / 2, edge + 1e-3f) << frame;
      ASSERT_GE(layer->top->localPosition().y + t() / 2, -edge) << frame;
      ASSERT_NEAR(layer->top->localPosition().y - layer->center->localPosition().y, t(), 1e-3f);
    }
  }
  // The first recycle comes after 4.8 units, when the bottom row's upper edge has gone from -4.8
  // to -9.6, and the others follow every 9.6. The tenth falls at 91.2 and an eleventh would need
  // 100.8, more than the 100 units travelled.
  EXPECT_EQ(recycled, 10) << "400 × 0.25 units of noise is ten rows of 9.6";
  std::set<const engine::SceneObject*> after;
  grid->noiseTiles.forEach([&](engine::SceneObject& tile) { after.insert(&tile); });
  EXPECT_EQ(after, before);
  EXPECT_EQ(grid->backgroundNoiseRoot->childCount(), 9);
}

TEST_F(BackgroundGridTest, FadesInAndZoomsOutInTheIntroThenBreathes) {
  setup();
  grid->setAlpha(0);
  grid->fadeIn(2.5f);
  grid->zoomOut(2.5f);
  runSeconds(1.25);
  // Halfway through, the fade follows a sine that starts slowly, giving about 0.29, while the zoom
  // follows one that ends slowly, from 1.25 towards 1, giving about 1.07.
  EXPECT_NEAR(spriteOf(grid->topGradient).alpha(), 1 - std::cos(M_PI / 4), 0.01);
  EXPECT_NEAR(grid->backgroundDotsRoot->localScale().x, 1.25 - 0.25 * std::sin(M_PI / 4), 0.01);
  // Brings the total to 2.55 s, just past the 2.5 s of both animations, so the end values are
  // exact.
  runSeconds(1.3);
  EXPECT_FLOAT_EQ(spriteOf(grid->bottomGradient).alpha(), 0.8f);
  EXPECT_EQ(grid->backgroundNoiseRoot->localScale(), (engine::Vec3{1, 1, 1}));

  // Dots and stars breathe at different paces down to 0.35: the dots take 4 s each way and the
  // stars 6 s. The checks fall at 4, 6, 8, 12 and 18 s, so at 12 s the stars are back at their
  // ceiling while the dots are at their second low.
  grid->startAlphaPulse();
  runSeconds(4);
  EXPECT_NEAR(spriteOf(grid->dotsTiles.topRight).alpha(), 0.35f, 1e-3f);
  runSeconds(2);
  EXPECT_NEAR(spriteOf(grid->starsTiles.center).alpha(), 0.35f, 1e-3f);
  runSeconds(2);
  EXPECT_NEAR(spriteOf(grid->dotsTiles.topRight).alpha(), 0.85f, 1e-3f);
  runSeconds(4);
  EXPECT_NEAR(spriteOf(grid->starsTiles.center).alpha(), 0.95f, 1e-3f);
  EXPECT_NEAR(spriteOf(grid->dotsTiles.bottom).alpha(), 0.35f, 1e-3f) << "and again";
  runSeconds(6);
  EXPECT_NEAR(spriteOf(grid->starsTiles.left).alpha(), 0.35f, 1e-3f) << "and again";
}

TEST_F(BackgroundGridTest, SegmentsRecolourTheGradientsUntilTheRainbowTakesOver) {
  setup();
  const engine::Color red1 = Colors::particleSystemColor(ColorScheme::COLOR_RED);
  const engine::Color red2 = Colors::particleSystemColor2(ColorScheme::COLOR_RED);
  // The first colour goes to the top gradient and the second to the bottom one.
  grid->lerpColors(red1, red2, 0.75f);
  runSeconds(0.75);
  EXPECT_TRUE(near(spriteOf(grid->bottomGradient).color(), red2));
  EXPECT_TRUE(near(spriteOf(grid->topGradient).color(), red1));

  // From here on the clock counts from entering rainbow mode.
  const double r = rainbowFactor(seed);
  long frames = 0;
  // Takes a time since entering rainbow mode and runs only the frames still owed, so rounding does
  // not add up over the checks. Times must not go backwards.
  auto runUntil = [&](double time) {
    const long until = std::lround(time / FRAME);
    ASSERT_GE(until, frames) << "checks in time order";
    world.app().runFrames(static_cast<int>(until - frames));
    frames = until;
  };
  grid->enterRainbowMode();
  runUntil(FRAME);
  EXPECT_TRUE(near(spriteOf(grid->bottomGradient).color(), red2, 0.02f))
      << "the ramp starts from the colour the gradient has";
  // The number of running tweens is compared, because an ignored call must not start one.
  const int animations = engine::tween::activeCount();
  grid->lerpColors(red2, red1, 0.75f);
  EXPECT_EQ(engine::tween::activeCount(), animations) << "a segment change is ignored";
  runUntil(r * 0.0625);
  // Called halfway through the top gradient's ramp, which lasts an eighth of r. Had it restarted
  // the ramp, the colour would be only partway to lilac at the next check.
  grid->enterRainbowMode();
  runUntil(r * 0.125);
  EXPECT_TRUE(near(spriteOf(grid->topGradient).color(), LILAC, 0.01f))
      << "the second call did not restart the ramp";
  // With r = 3 the bottom gradient reaches mint at 0.75 s, yellow a third of a cycle later at 1.75
  // s, and mint again at 3.75 s. The top one reaches lilac at 0.375 s and dark green at 0.875 s.
  runUntil(r * 0.25);
  EXPECT_TRUE(near(spriteOf(grid->bottomGradient).color(), MINT, 0.01f));
  runUntil(r * 0.125 + r / 6);
  EXPECT_TRUE(near(spriteOf(grid->topGradient).color(), DARK_GREEN, 0.02f));
  runUntil(r * 0.25 + r / 3);
  EXPECT_TRUE(near(spriteOf(grid->bottomGradient).color(), YELLOW, 0.02f));
  runUntil(r * 0.25 + r);
  EXPECT_TRUE(near(spriteOf(grid->bottomGradient).color(), MINT, 0.02f)) << "the cycle loops";
}

TEST_F(BackgroundGridTest, ASecondSetupKeepsTheFirstBackdrop) {
  setup();
  const engine::Ref<engine::SceneObject> bottom = grid->bottomGradient;
  grid->setup();
  EXPECT_EQ(grid->bottomGradient, bottom);
  // The layer roots hang under the grid and the two gradients under the camera, so both counts are
  // needed to show that nothing was built twice.
  EXPECT_EQ(grid->object().childCount(), 3) << "three layer roots";
  EXPECT_EQ(camera->childCount(), 2);
  EXPECT_TRUE(world.log().contains("BackgroundGrid.setup() ran already"));
}

TEST_F(BackgroundGridTest, MissingGradientsAndTilesAreSkipped) {
  setup();
  grid->bottomGradient->destroy();
  grid->starsTiles.bottom->destroy();
  const engine::Color red1 = Colors::particleSystemColor(ColorScheme::COLOR_RED);
  grid->lerpColors(red1, red1, 0.1f);
  grid->setAlpha(0.5f);
  grid->enterRainbowMode();
  // The stars fall 100 × 0.0625 = 6.25 units, past the 4.8 at which a whole layer recycles its
  // bottom row. The bottom slot is still expected to hold the destroyed tile afterwards, so that
  // row has not been rotated away.
  for (int frame = 0; frame < 100; ++frame)
    grid->scrollDownByOffset(0.5f);
  runSeconds(0.2);
  EXPECT_FALSE(grid->starsTiles.bottom.alive());
  // The change to red takes 0.1 s and 0.2 s have run, so the gradient would be exactly this red if
  // the rainbow had not replaced it.
  EXPECT_NE(spriteOf(grid->topGradient).color(), red1) << "the rainbow took over";
  EXPECT_EQ(spriteOf(grid->starsTiles.center).alpha(), 0.475f);
}

class BackgroundWithoutPicturesTest : public BackgroundGridTest {
 protected:
  // Static because the result is passed to the base constructor, before this object's own part
  // exists. The folder is created but nothing is put in it, so the asset root is a real directory
  // without pictures.
  static GameWorldDef emptyAssets() {
    GameWorldDef def;
    def.assetRoot = std::filesystem::temp_directory_path() / "flickbeat_no_background_assets";
    std::filesystem::create_directories(def.assetRoot);
    return def;
  }
  BackgroundWithoutPicturesTest() : BackgroundGridTest(emptyAssets()) {}
};

TEST_F(BackgroundWithoutPicturesTest, TilesAreBuiltEmptyAndStackAtTheCentre) {
  // Set before setup(), which is when the tiles are built from the template.
  grid->noiseTileTemplate = "Prefabs/NoSuchTile";
  setup();
  EXPECT_EQ(spriteOf(grid->bottomGradient).sprite(), nullptr);
  // Without a picture to measure, the ratio and the noise scale fall back to 1 and the spacing to
  // 0, which is why the nine tiles share one position.
  EXPECT_FLOAT_EQ(grid->gradientRatio, 1);
  EXPECT_EQ(t(), 0);
  EXPECT_EQ(grid->noiseTextureScale, 1);
  EXPECT_EQ(grid->backgroundNoiseRoot->childCount(), 9) << "the built-in tile stands in";
  grid->dotsTiles.forEach([](engine::SceneObject& tile) {
    EXPECT_EQ(tile.position().xy(), (engine::Vec2{}));
    EXPECT_EQ(spriteOf(tile.ref()).sprite(), nullptr);
  });
  grid->scrollDownByOffset(0.03f);
  // With no spacing the top row starts at 0 like the others, so it stands at the noise layer's
  // half of the offset: 0.03 × 0.5 below the centre.
  EXPECT_NEAR(grid->noiseTiles.top->localPosition().y, -0.015f, 1e-6f);
}

}  // namespace
}  // namespace game
