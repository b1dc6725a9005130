// The scrolling dots on the headless game (1080 × 1920, the "1080" artwork): what each kind
// builds from the templates and the atlas, the per-frame setters (the forward dot's squared
// scale, the diamond's clamps), the three endings with their timings and closures, dots whose
// objects are gone, the id counter, and a grid node passing its effects to an inner dot.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object_templates.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/services.h"
#include "game/foundation/asset_loader.h"
#include "game/visual/back_dot.h"
#include "game/visual/dimensions.h"
#include "game/visual/front_dot.h"
#include "game/visual/left_dot.h"
#include "game/visual/right_dot.h"
#include "game/visual/up_dot.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

// Runs scrolling dots through their whole life in steps of 0.01 s: built from templates and an
// atlas, moved by setters, ended by an explosion, a miss or a fade. A dot is a set of sibling
// objects below one parent, the dot itself, its glow and perhaps a diamond, and the tests read
// those objects directly. The fixture loads the atlas before a dot is made, since the sprites are
// taken at construction. Timing tests sample just before and just after an expected moment. The
// last tests cover dots without templates or atlas, and a grid node that holds another element.
constexpr float FRAME = 0.01f;

enum class Kind { FRONT, BACK, LEFT, RIGHT, UP };

// The texture limit is what separates the two tiers here: 16384 gives tilted dots, 4096 flat ones.
GameWorldDef device(bool highEnd) {
  GameWorldDef def;
  def.graphics.maxTextureSize = highEnd ? 16384 : 4096;
  return def;
}

// The services, frame length and atlas are set after the world exists and before the tests create
// dots. Dots are made below `parent`, so counting its children counts their parts.
class DotsTest : public ::testing::Test {
 protected:
  explicit DotsTest(bool highEnd = true) : world(device(highEnd)) {
    dynamic_cast<engine::RecordingServices&>(engine::services()).info.processorCount = 8;
    world.backend().setFrameLength(FRAME);
    AssetLoader::initializeScrollAtlas();
    parent = &engine::SceneObject::create("Track");
  }

  // UP leaves the switch and is built by the last line, which gives every path a return value. A
  // kind added without a case of its own would come out as an UpDot.
  std::unique_ptr<ScrollingDot> make(Kind kind) const {
    switch (kind) {
      case Kind::FRONT:
        return std::make_unique<FrontDot>(*parent);
      case Kind::BACK:
        return std::make_unique<BackDot>(*parent);
      case Kind::LEFT:
        return std::make_unique<LeftDot>(*parent);
      case Kind::RIGHT:
        return std::make_unique<RightDot>(*parent);
      case Kind::UP:
        break;
    }
    return std::make_unique<UpDot>(*parent);
  }

  // Adding 0.5 before the cast rounds to the nearest frame, so a quotient just below a whole
  // number does not lose one: 0.26 s is 26 frames.
  void runSeconds(double seconds) {
    world.app().runFrames(static_cast<int>(seconds / FRAME + 0.5));
  }
  // Needs a living object with a renderer; callers check `alive()` first where that is in doubt.
  static engine::SpriteRenderer& sprite(const engine::Ref<engine::SceneObject>& object) {
    return *object->getComponent<engine::SpriteRenderer>();
  }
  static float alpha(const engine::Ref<engine::SceneObject>& object) {
    return sprite(object).alpha();
  }
  // The expected base scale, worked out apart from the dots. With an asset factor of 1 it is 1.15,
  // and 1.3225 where it is applied twice.
  float base() const { return AssetLoader::newAssetScaleFactor * 1.15f; }

  GameWorld world;
  engine::SceneObject* parent = nullptr;
};

// Compares axis by axis, so a failure names the axis, though its reported position is in here and
// not at the call.
void expectVec(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One row for each kind of dot. `texture` is the sprite's name in the atlas and also the end of
// the dot's name; `name` becomes part of the test's name and so must be a plain identifier.
struct KindCase {
  const char* name;
  Kind kind;
  const char* texture;
  bool squaredScale;
};

class DotKindTest : public DotsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DotKindTest, BuildsItsTiltedDotAndFlatGlowFromTheAtlas) {
  const KindCase& c = GetParam();
  auto dot = make(c.kind);
  const std::string texture = c.texture;
  EXPECT_EQ(dot->type, ElementType::DOT);
  EXPECT_EQ(dot->name, "ScrollingDot" + texture);
  EXPECT_TRUE(dot->usePerspectiveShader);
  EXPECT_FLOAT_EQ(dot->baseScale, base());
  ASSERT_TRUE(dot->sceneObject.alive());
  ASSERT_TRUE(dot->glow.alive());
  EXPECT_EQ(dot->sceneObject->name(), dot->name);
  EXPECT_EQ(dot->glow->name(), dot->name + "-Glow");
  for (const auto* part : {&dot->sceneObject, &dot->glow}) {
    // Were the glow a child, it would take on the dot's movement and scale on top of its own, and
    // an exploding dot would drag it along.
    EXPECT_EQ((*part)->parent(), parent);  // siblings: the glow is not the dot's child
    EXPECT_FLOAT_EQ((*part)->localPosition().z, 100);
    EXPECT_EQ(sprite(*part).sortingLayerName(), "Default");
  }
  const engine::SpriteRenderer& dotSprite = sprite(dot->sceneObject);
  const engine::SpriteRenderer& glowSprite = sprite(dot->glow);
  EXPECT_EQ(dotSprite.sprite(), AssetLoader::scrollElementsAtlas->sprite(texture));
  EXPECT_EQ(glowSprite.sprite(), AssetLoader::scrollElementsAtlas->sprite(texture + "_glow"));
  // Both parts share a depth and a sorting layer, so the order within the layer is what puts the
  // dot above its glow.
  EXPECT_EQ(dotSprite.sortingOrder(), 1);
  EXPECT_EQ(glowSprite.sortingOrder(), 0);
  EXPECT_EQ(dotSprite.material()->shader().name(), "Sprites/Perspective");
  // The glow uses the shared default material itself, not a copy.
  EXPECT_EQ(glowSprite.material(), engine::Material::defaultSprite());
  const engine::Rect r = dotSprite.sprite()->rect;
  // The sprite's rectangle within the atlas texture is handed to the tilting shader through the
  // renderer.
  EXPECT_EQ(dotSprite.materialVector("_AtlasPosition"),
            (engine::Vec4{r.x, r.y, r.width, r.height}));

  dot->setScale(1, 1);
  // The forward dot multiplies by its base scale twice, the other kinds once; the glow matches its
  // dot in both cases.
  const float s = c.squaredScale ? base() * base() : base();
  expectVec(dot->sceneObject->localScale(), {s, s, 1});
  expectVec(dot->glow->localScale(), {s, s, 1});
}

INSTANTIATE_TEST_SUITE_P(Kinds, DotKindTest,
                         ::testing::Values(KindCase{"Front", Kind::FRONT, "kick", true},
                                           KindCase{"Back", Kind::BACK, "snare", false},
                                           KindCase{"Left", Kind::LEFT, "left", false},
                                           KindCase{"Right", Kind::RIGHT, "right", false},
                                           KindCase{"Up", Kind::UP, "up", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same set-up with the 4096 texture limit, which switches the perspective shader off.
class MidTierDotsTest : public DotsTest {
 protected:
  MidTierDotsTest() : DotsTest(false) {}
};

TEST_F(MidTierDotsTest, DrawFlatAndShareTheGlowsMaterial) {
  auto dot = make(Kind::BACK);
  EXPECT_FALSE(dot->usePerspectiveShader);
  EXPECT_EQ(sprite(dot->sceneObject).material(), engine::Material::defaultSprite());
  // The default material is shared, so a dot's atlas rectangle written into it would reach other
  // sprites as well.
  EXPECT_FALSE(sprite(dot->sceneObject).material()->hasProperty("_AtlasPosition"));
}

TEST_F(DotsTest, SettersMoveScaleFadeAndTiltTheDotAndGlow) {
  auto dot = make(Kind::RIGHT);
  dot->setPosition(0.3f, 2);
  dot->setAlpha(0.4f);
  dot->setPerspectiveAmount(0.6f);
  expectVec(dot->sceneObject->localPosition(), {0.3f, 2, 100});
  expectVec(dot->glow->localPosition(), {0.3f, 2, 100});
  EXPECT_FLOAT_EQ(alpha(dot->sceneObject), 0.4f);
  EXPECT_FLOAT_EQ(alpha(dot->glow), 0.4f);
  EXPECT_FLOAT_EQ(sprite(dot->sceneObject).materialFloat("_PerspectiveAmount"), 0.6f);
  EXPECT_FLOAT_EQ(sprite(dot->glow).materialFloat("_PerspectiveAmount"), 0);  // never tilted
  // Replaces the whole colour, alpha included: the 0.4 set above becomes 0.5.
  dot->setOverlayColor({1, 0, 0, 0.5f});
  EXPECT_EQ(sprite(dot->glow).color(), (engine::Color{1, 0, 0, 0.5f}));
}

TEST_F(DotsTest, TheDiamondSitsAboveAForwardDotOnceAndFollowsIt) {
  FrontDot dot(*parent);
  dot.activateDiamond();
  // Keeps a reference to the first diamond, so the second call can be shown to reuse it; the
  // parent then has three children, the dot, its glow and one diamond.
  const engine::Ref<engine::SceneObject> first = dot.diamond;
  dot.activateDiamond();
  ASSERT_TRUE(dot.isDiamond());
  EXPECT_EQ(dot.diamond, first);
  EXPECT_EQ(parent->childCount(), 3);
  EXPECT_EQ(dot.diamond->name(), "Diamond");
  EXPECT_EQ(sprite(dot.diamond).sortingOrder(), 2);
  // A quarter of the player's radius in world units: 110 * 0.25 / 100 = 0.275.
  EXPECT_FLOAT_EQ(dot.diamondOffset, Dimensions::playerRadius() * 0.25f / 100);

  const float b = base();
  dot.setScale(1, 1);  // 1.5 × b would be taller than wide: held at b
  expectVec(dot.diamond->localScale(), {b, b, 1});
  // The height is 1.5 times the given one, 0.75, which is below the width and so is not held back.
  // The diamond applies the base scale once, unlike its forward dot.
  dot.setScale(1, 0.5f);
  expectVec(dot.diamond->localScale(), {b, 0.75f * b, 1});
  dot.setPosition(0.3f, 2);
  expectVec(dot.diamond->localPosition(), {0.3f, 2 + dot.diamondOffset, 100});
  // The diamond is kept more visible than its dot: 0.7 for 0.4, and held at 1 for 0.8.
  dot.setAlpha(0.4f);
  EXPECT_FLOAT_EQ(alpha(dot.diamond), 0.7f);
  dot.setAlpha(0.8f);
  EXPECT_FLOAT_EQ(alpha(dot.diamond), 1);
  // The diamond tilts by half the dot's amount.
  dot.setPerspectiveAmount(0.6f);
  EXPECT_FLOAT_EQ(sprite(dot.diamond).materialFloat("_PerspectiveAmount"), 0.3f);

  // Destroys all three parts, and the references read as dead at once, without a frame in between.
  dot.removeFromParent();
  EXPECT_FALSE(dot.sceneObject.alive());
  EXPECT_FALSE(dot.glow.alive());
  EXPECT_FALSE(dot.diamond.alive());
}

// The drift is counted in dot radii and signed, negative to the left. Up and down have none,
// because an explosion moves the dot sideways at most.
struct ExplodeCase {
  const char* name;
  Direction direction;
  float driftInRadii;
};

class ExplodeTest : public DotsTest, public ::testing::WithParamInterface<ExplodeCase> {};

TEST_P(ExplodeTest, GrowsFadesDriftsThenCallsTheClosureAtTheEnd) {
  const ExplodeCase& c = GetParam();
  auto dot = make(Kind::BACK);
  dot->setScale(1, 1);
  dot->setPosition(0.5f, 1);
  dot->setAlpha(1);
  // Counted rather than flagged, so that a closure called twice fails as well.
  int calls = 0;
  dot->explode(0.5f, c.direction, [&calls] { ++calls; });
  // With a dot radius of 102 a right drift is 2 * 102 / 100 = 2.04, taking the dot from 0.5 to
  // 2.54; a left one takes it to -1.54.
  const float drift = c.driftInRadii * Dimensions::dotOuterRadius() / 100;
  // Just past half of the 0.5 s, and the drift is already complete. The glow stays where it was.
  runSeconds(0.26);
  expectVec(dot->sceneObject->localPosition(), {0.5f + drift, 1, 100});
  expectVec(dot->glow->localPosition(), {0.5f, 1, 100});
  runSeconds(0.1);  // 0.36 s: past 0.5 / 1.5
  EXPECT_EQ(alpha(dot->sceneObject), 0);
  EXPECT_EQ(alpha(dot->glow), 0);
  // At 0.47 s nothing may have been called; at 0.52 s, past the full duration, exactly one call is
  // expected.
  runSeconds(0.11);
  EXPECT_EQ(calls, 0);
  runSeconds(0.05);
  EXPECT_EQ(calls, 1);
  // The final scale is 5 itself, not 5 times the base scale the dot started from.
  expectVec(dot->sceneObject->localScale(), {5, 5, 1});
  expectVec(dot->glow->localScale(), {5, 5, 1});
}

INSTANTIATE_TEST_SUITE_P(Directions, ExplodeTest,
                         ::testing::Values(ExplodeCase{"None", Direction::NONE, 0},
                                           ExplodeCase{"Up", Direction::UP, 0},
                                           ExplodeCase{"Down", Direction::DOWN, 0},
                                           ExplodeCase{"Left", Direction::LEFT, -2},
                                           ExplodeCase{"Right", Direction::RIGHT, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DotsTest, AnExplodingDiamondFlipsAsItGrowsAndFadesFirst) {
  FrontDot dot(*parent);
  dot.activateDiamond();
  dot.setAlpha(1);
  // A null closure is accepted; the run below goes past the end of the explosion, where it would
  // be called.
  dot.explode(0.4f, Direction::NONE, nullptr);
  // The diamond's fade takes three quarters of the duration, 0.3 s, so at 0.28 s it must still
  // show.
  runSeconds(0.28);
  EXPECT_GT(alpha(dot.diamond), 0);
  runSeconds(0.04);  // 0.32 s: past 0.75 × 0.4
  EXPECT_EQ(alpha(dot.diamond), 0);
  runSeconds(0.1);
  // The negative width is the flip: the diamond passes through zero width and ends mirrored, 6
  // wide and 4 high.
  expectVec(dot.diamond->localScale(), {-6, 4, 1});
}

TEST_F(DotsTest, AnUpDotTremblesInPlaceThenBurstsAndCallsBackAtElevenTwelfths) {
  auto dot = make(Kind::UP);
  // The two-argument explode belongs to UpDot, so the base pointer has to be cast to reach it.
  auto* up = static_cast<UpDot*>(dot.get());
  dot->setScale(1, 1);
  dot->setPosition(0, 1);
  dot->setAlpha(1);
  double calledAt = -1;
  double now = 0;
  // `now` is advanced after a frame has run, so the closure records a time up to one frame early;
  // the tolerance of 0.02 s allows for that.
  up->explode(1.2f, [&calledAt, &now] { calledAt = now; });
  bool trembled = false;
  for (; now < 0.78; now += FRAME) {
    world.app().runFrames(1);
    const engine::Vec3 p = dot->sceneObject->localPosition();
    trembled = trembled || p.x != 0;
    // The shake is limited to a quarter of the player's radius to either side, 0.275 world units,
    // and never touches the height.
    EXPECT_LE(std::abs(p.x), Dimensions::playerRadius() * 0.25f / 100 + 1e-4f);
    EXPECT_FLOAT_EQ(p.y, 1);
    // ASSERT stops at the first bad frame; EXPECT would repeat the failure for each frame that
    // follows. The 0.8 s are two thirds of the 1.2 s duration.
    ASSERT_EQ(alpha(dot->sceneObject), 1) << "at " << now;  // the burst waits for 0.8 s
    ASSERT_EQ(alpha(dot->glow), 1) << "at " << now;
    // By now the first growth has finished, and the scale must hold at 2.5 until the burst.
    if (now > 0.13) {
      expectVec(dot->sceneObject->localScale(), {2.5f, 2.5f, 1});
      expectVec(dot->glow->localScale(), {2.5f, 2.5f, 1});
    }
  }
  // Without this a dot that stood still would satisfy the limit above.
  EXPECT_TRUE(trembled);
  for (; now < 1.3; now += FRAME)
    world.app().runFrames(1);
  // Eleven twelfths of 1.2 s, before the whole duration is over; the loop runs on to 1.3 s so that
  // the final scale can be read.
  EXPECT_NEAR(calledAt, 1.1, 0.02);
  EXPECT_EQ(alpha(dot->sceneObject), 0);
  EXPECT_EQ(alpha(dot->glow), 0);
  expectVec(dot->glow->localScale(), {5, 5, 1});
  expectVec(dot->glow->localPosition(), {0, 1, 100});  // the glow never shakes
}

// The dot and glow are gone from view after 0.35 / 1.5, about 0.233 s, but the objects survive:
// their owner has to remove them. The closure is ignored while the dot's object lives; once that
// object is gone the same method does call it, as the test of missing objects shows.
TEST_F(DotsTest, AMissedDotFadesAndStaysForTheSchedulerWithoutCallingBack) {
  FrontDot dot(*parent);
  dot.activateDiamond();
  dot.setAlpha(1);
  bool called = false;
  dot.explodeFail(0.35f, [&called] { called = true; });
  runSeconds(0.2);
  EXPECT_GT(alpha(dot.sceneObject), 0);
  runSeconds(0.05);  // 0.25 s: past 0.35 / 1.5
  EXPECT_EQ(alpha(dot.sceneObject), 0);
  EXPECT_EQ(alpha(dot.glow), 0);
  EXPECT_EQ(alpha(dot.diamond), 1);  // the diamond is not faded by a miss
  // Far beyond the 0.35 s, so a late closure or a delayed removal would show.
  runSeconds(1);
  EXPECT_FALSE(called);
  EXPECT_TRUE(dot.sceneObject.alive());
  EXPECT_TRUE(dot.glow.alive());
}

// Wraps an ending in a function of one shape, so that a single test can drive methods with
// different parameters.
struct EndingCase {
  const char* name;
  std::function<void(ScrollingDot&, std::function<void()>)> end;
};

class GoneDotTest : public DotsTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(GoneDotTest, AnEndingOfADotWhoseObjectIsGoneCallsBackAtOnce) {
  // An up dot for all rows, because the UpExplode row casts to UpDot.
  auto dot = make(Kind::UP);
  dot->sceneObject->destroy();
  bool called = false;
  GetParam().end(*dot, [&called] { called = true; });
  // No frame is run in between: the closure must come from inside the call, or whoever waits for
  // the ending would wait forever.
  EXPECT_TRUE(called);
}

INSTANTIATE_TEST_SUITE_P(Endings, GoneDotTest,
                         ::testing::Values(EndingCase{"Explode",
                                                      [](ScrollingDot& d, std::function<void()> c) {
                                                        d.explode(0.5f, Direction::LEFT,
                                                                  std::move(c));
                                                      }},
                                           EndingCase{"UpExplode",
                                                      [](ScrollingDot& d, std::function<void()> c) {
                                                        // The cast picks UpDot's own explode, which takes no
                                                        // direction; the row above goes through the general
                                                        // one.
                                                        static_cast<UpDot&>(d).explode(
                                                            1.2f, std::move(c));
                                                      }},
                                           EndingCase{"ExplodeFail",
                                                      [](ScrollingDot& d, std::function<void()> c) {
                                                        d.explodeFail(0.35f, std::move(c));
                                                      }},
                                           EndingCase{"FadeOut",
                                                      [](ScrollingDot& d, std::function<void()> c) {
                                                        d.fadeOut(0.3f, std::move(c));
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DotsTest, WithItsObjectGoneADotStillDrivesItsGlowAndTouchesNothingElse) {
  FrontDot dot(*parent);
  dot.sceneObject->destroy();
  // A diamond cannot be added to a dot without an object, so the calls below have just the glow to
  // act on.
  dot.activateDiamond();
  EXPECT_FALSE(dot.isDiamond());
  dot.setScale(1, 1);
  dot.setPosition(0.2f, 0.4f);
  dot.setAlpha(0.5f);
  dot.setPerspectiveAmount(1);
  dot.setOverlayColor({1, 1, 1, 1});
  dot.animateScaleUp();
  // The animation getters still return a value the caller can query; it is simply an inactive
  // animation.
  EXPECT_FALSE(dot.animateToLocalPosition(1, 1, 1).isActive());
  EXPECT_FALSE(dot.getFadeInAction(1).isActive());
  expectVec(dot.glow->localPosition(), {0.2f, 0.4f, 100});
  EXPECT_FLOAT_EQ(alpha(dot.glow), 1);  // the overlay colour came last
  dot.removeFromParent();
  EXPECT_FALSE(dot.glow.alive());
  // Gives an animation wrongly started above some frames in which to touch the destroyed object.
  runSeconds(0.5);
}

TEST(DotIdsTest, CountUpAcrossGamesOfOneRun) {
  // Marks that no dot has been made yet. The first id is not checked against a fixed number, since
  // earlier tests in the same process may have moved the counter.
  int last = -1;
  for (int game = 0; game < 2; ++game) {
    GameWorld world;
    engine::SceneObject& parent = engine::SceneObject::create("Track");
    for (int i = 0; i < 2; ++i) {
      // Destroyed at the end of the loop's body, and the next dot still gets a new id: ids are not
      // reused, even after the world is replaced.
      BackDot dot(parent);
      if (last >= 0) {
        EXPECT_EQ(dot.getId(), last + 1);
      }
      last = dot.getId();
    }
  }
  // The static holds the id that will be given out next.
  EXPECT_EQ(ScrollingDot::nextNodeId, last + 1);
}

TEST(DotTemplatesTest, WithoutTheTemplatesADotHasNoObjectsAndStillCallsBack) {
  // Leaves the game's templates unregistered. The dot logs the template it could not find and
  // carries on with no objects.
  GameWorld world({.registerGame = false});
  engine::SceneObject& parent = engine::SceneObject::create("Track");
  LeftDot dot(parent);
  EXPECT_FALSE(dot.sceneObject.alive());
  EXPECT_FALSE(dot.glow.alive());
  EXPECT_TRUE(world.log().contains("Prefabs/GridElementNoPerspective"));
  bool called = false;
  // The same rule as for a destroyed object: the closure is called at once.
  dot.explode(0.5f, Direction::LEFT, [&called] { called = true; });
  EXPECT_TRUE(called);
}

TEST(DotTemplatesTest, WithoutTheAtlasTheTemplatesSpriteStays) {
  // No atlas is loaded here, unlike in the fixture, so the objects are built but their sprites
  // remain null.
  GameWorld world;
  engine::SceneObject& parent = engine::SceneObject::create("Track");
  RightDot dot(parent);
  ASSERT_TRUE(dot.sceneObject.alive());
  EXPECT_EQ(dot.sceneObject->getComponent<engine::SpriteRenderer>()->sprite(), nullptr);
  EXPECT_EQ(dot.glow->getComponent<engine::SpriteRenderer>()->sprite(), nullptr);
}

/// A grid element on a flat template object of its own.
std::shared_ptr<GridElement> element(engine::SceneObject& parent, const char* name) {
  auto e = std::make_shared<GridElement>();
  e->name = name;
  e->sceneObject = engine::instantiate(GRID_ELEMENT_NO_PERSPECTIVE_TEMPLATE, &parent);
  return e;
}

TEST_F(DotsTest, AGridNodePassesItsEffectsToItsInnerDot) {
  // Column 1, row 0.5. The grid position is in pixels and the world position in units: a cell of
  // 408 gives x = 408 and y = 408 * 0.5 / 100 = 2.04.
  GridNode node(1, 0.5f);
  EXPECT_FLOAT_EQ(node.gridPosition().x, Dimensions::gridWidth());
  EXPECT_FLOAT_EQ(node.worldPosition.y, Dimensions::gridHeight() * 0.5f / 100);
  // The node needs an object of its own first, because inner dots are hung below it.
  node.sceneObject = engine::instantiate(GRID_ELEMENT_NO_PERSPECTIVE_TEMPLATE, parent);
  const auto first = element(*parent, "First");
  node.swapInnerDot(first);
  EXPECT_EQ(first->sceneObject->parent(), node.sceneObject.get());
  node.setAlpha(0.3f);
  EXPECT_FLOAT_EQ(alpha(first->sceneObject), 0.3f);
  bool faded = false;
  // The fade reaches the inner dot and takes 0.2 s: no call at 0.15 s, one by 0.22 s.
  node.fadeOut(0.2f, [&faded] { faded = true; });
  runSeconds(0.15);
  EXPECT_FALSE(faded);
  runSeconds(0.07);
  EXPECT_TRUE(faded);
  EXPECT_EQ(alpha(first->sceneObject), 0);

  const auto second = element(*parent, "Second");
  // Moved well away from the centre, so that ending at zero proves the swap placed it.
  second->sceneObject->setLocalPosition({3, 3, 3});
  node.swapInnerDotAnimated(second);
  // The node points to the new dot from the moment of the call, while the old one is still
  // shrinking.
  EXPECT_EQ(node.innerDot, second);
  EXPECT_EQ(second->sceneObject->parent(), node.sceneObject.get());
  EXPECT_EQ(alpha(second->sceneObject), 0);
  // Past the 0.3 s of animation: the new dot is fully visible and the old one has shrunk to a
  // quarter.
  runSeconds(0.32);
  EXPECT_FLOAT_EQ(alpha(second->sceneObject), 1);
  expectVec(second->sceneObject->localPosition(), {0, 0, 0});  // the tremble ends at the centre
  expectVec(first->sceneObject->localScale(), {0.25f, 0.25f, 1});
  runSeconds(0.45);  // 0.77 s
  EXPECT_TRUE(first->sceneObject.alive());
  runSeconds(0.05);  // 0.82 s: 0.3 s of animation and 0.5 s more
  EXPECT_FALSE(first->sceneObject.alive());

  // Takes the inner dot along with the node's own object.
  node.removeFromParent();
  EXPECT_FALSE(second->sceneObject.alive());
  EXPECT_FALSE(node.sceneObject.alive());
}

}  // namespace
}  // namespace game
