// The player figure on a 1080 × 1920 portrait screen, on a 200 Hz headless clock so that the
// short animations are sampled where they turn: how it is built, the intro and the beat bumps,
// the beat lights, the spectrum bars, the reactions to the moves and to a miss, the end, and a
// figure whose objects (or whose node) are gone.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/services.h"
#include "game/foundation/colors.h"
#include "game/foundation/ui_colors.h"
#include "game/visual/dimensions.h"
#include "game/visual/player_node.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

// A frame of 5 ms makes the waits below whole numbers of frames: 0.055 s is 11 and 0.14 s is 28.
constexpr double FRAME = 0.005;
// The resting colour of the level 1 figure, to which the tints and flashes below must return.
const engine::Color NORMAL = Colors::playerStroke(ColorScheme::COLOR_GREEN);
const engine::Color TINT{0.9f, 0.2f, 0.1f, 1};

// The object must be alive and carry a sprite renderer: both are dereferenced without a check.
engine::SpriteRenderer& spriteOf(const engine::Ref<engine::SceneObject>& object) {
  return *object->getComponent<engine::SpriteRenderer>();
}

::testing::AssertionResult sameRgb(engine::Color actual, engine::Color expected) {
  // Alpha is left out of the comparison because it varies on its own: the ring is built with alpha
  // 0, and the bars show a tint at 0.35.
  const float e = 1e-3f;
  if (std::abs(actual.r - expected.r) < e && std::abs(actual.g - expected.g) < e &&
      std::abs(actual.b - expected.b) < e)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") expected (" << expected.r
         << ", " << expected.g << ", " << expected.b << ")";
}

class PlayerNodeTest : public ::testing::Test {
 protected:
  // The frame length is set before any frame runs, so every animation of the figure is stepped at
  // 5 ms from its start.
  PlayerNodeTest() {
    world.backend().setFrameLength(FRAME);
    player = std::make_unique<PlayerNode>(PlayerLevel::PLAYER_LEVEL_1);
  }

  void runSeconds(double seconds) {
    // Rounds instead of truncating, so a quotient that lands just under a whole number does not
    // lose a frame.
    world.app().runFrames(static_cast<int>(std::lround(seconds / FRAME)));
  }
  /// The figure fully in: visible, at rest size, beat bumps accepted, bars and lights ramped up.
  void animateIn() {
    player->animateIn(1);
    // The ramp-up ends 4 s after animateIn(); the extra 0.05 s puts the figure ten frames past it.
    runSeconds(4.05);
  }
  engine::SceneObject& hud() const { return *player->centerHUD; }
  engine::Color ringColor() const { return spriteOf(player->circles).color(); }
  // The count runs on through the whole test, so compare it with a value read beforehand.
  int recordedVibrations() const {
    return dynamic_cast<engine::RecordingServices&>(engine::services()).vibrations;
  }

  // Declared before the player and so destroyed after it: the figure's destructor still finds its
  // world.
  GameWorld world;
  std::unique_ptr<PlayerNode> player;
};

TEST_F(PlayerNodeTest, IsBuiltInvisibleAndSmallWithItsRingBarsAndLights) {
  const float radius = Dimensions::playerRadius();
  // The literal sizes in the later tests (1.1, 110 / 7.5, 110 / 1.44) rest on this radius.
  ASSERT_EQ(radius, 110);
  EXPECT_FLOAT_EQ(player->bottomPositionY, -5.76f);
  EXPECT_EQ(player->masterNode->name(), "PlayerNode");
  EXPECT_EQ(hud().name(), "PlayerNodeCenterHUD");
  EXPECT_EQ(hud().parent(), player->masterNode.get());
  EXPECT_EQ(hud().localScale(), (engine::Vec3{0.1f, 0.1f, 1}));
  EXPECT_EQ(hud().localEulerAngles().z, 90);

  engine::SpriteRenderer& ring = spriteOf(player->circles);
  EXPECT_EQ(player->circles->name(), "PlayerNode-Circles");
  ASSERT_NE(ring.sprite(), nullptr);
  EXPECT_EQ(ring.sprite()->name, "player");
  EXPECT_EQ(ring.sortingLayerName(), "PlayerHigh");
  EXPECT_TRUE(sameRgb(ring.color(), NORMAL));
  EXPECT_EQ(ring.alpha(), 0);
  EXPECT_FLOAT_EQ(player->circles->position().z, -30);

  const PlayerSpectrumBars& bars = player->bars;
  ASSERT_EQ(bars.barsTop.size(), 64u);
  // Neighbours 0 and 1 show the step of 360 / 64 = 5.625 degrees; 16 is a quarter turn on, at
  // 5.625 × 16 - 90 = 0; 63 is the last, at 264.375.
  for (int k : {0, 1, 16, 63}) {
    engine::SceneObject& bar = *bars.barsTop[static_cast<std::size_t>(k)];
    EXPECT_EQ(bar.name(), "PlayerTopBar");
    EXPECT_EQ(bar.parent(), bars.barRotatorsTop[static_cast<std::size_t>(k)].get());
    EXPECT_EQ(bar.parent()->parent(), player->barsRotator.get());
    EXPECT_FLOAT_EQ(bar.parent()->localEulerAngles().z, 5.625f * static_cast<float>(k) - 90);
    EXPECT_EQ(bar.localScale(), (engine::Vec3{radius / 7.5f, 20, 1}));
    // The position is the bar's middle: half of its height of 20 beyond the radius, (110 + 10) /
    // 100 = 1.2 units, so its inner end lies on the ring's radius.
    EXPECT_FLOAT_EQ(bar.localPosition().y, (radius + 10) / 100);
    EXPECT_EQ(spriteOf(bar.ref()).sprite()->name, "1x1");
    EXPECT_EQ(spriteOf(bar.ref()).sortingLayerName(), "PlayerHigh");
    EXPECT_EQ(spriteOf(bar.ref()).alpha(), 0);
  }

  ASSERT_EQ(player->lights.beatLightsLeftV2.size(), 3u);
  ASSERT_EQ(player->lights.beatLightsRightV2.size(), 3u);
  for (const auto& light : player->lights.beatLightsRightV2) {
    EXPECT_EQ(light->name(), "PlayerNodeBeatLightLeft");
    EXPECT_EQ(light->parent(), player->masterNode.get());
    // This is only the starting picture: updateBeatsUI() chooses it anew by whether the light's
    // beat carries a target.
    EXPECT_EQ(spriteOf(light).sprite(), player->lights.v2OffbeatSprite);
    EXPECT_EQ(spriteOf(light).sortingOrder(), 50);
    EXPECT_EQ(spriteOf(light).color(), (engine::Color{1, 1, 1, 0}));
  }
  EXPECT_NE(player->lights.v2BeatSprite, nullptr);
}

TEST_F(PlayerNodeTest, SitsOnThePlayerLineUnderTheCamera) {
  engine::SceneObject& camera = engine::SceneObject::create("Main Camera");
  camera.setLocalPosition({0, 0, -300});
  player->reparent(camera);
  player->startAtBottomPosition();
  EXPECT_EQ(player->masterNode->parent(), &camera);
  // With the camera at z -300, a world z of 0 means that the figure is placed 300 in front of it.
  EXPECT_EQ(player->masterNode->position(), (engine::Vec3{0, -5.76f, 0}));
}

// The waits add up from animateIn(): the first bump comes at 0.8 s, animatedIn is read at 0.84 and
// 0.86 s, and the accepted bump comes at 1 s. Changing one wait shifts all the later samples.
TEST_F(PlayerNodeTest, AnimatesInAndBumpsOnBeatsOnlyFromEightyFivePercentOfTheIntro) {
  player->animateIn(1);
  runSeconds(0.5);
  EXPECT_NEAR(spriteOf(player->circles).alpha(), 1, 1e-3f);
  runSeconds(0.3);
  player->bpmBump(1.15f);
  EXPECT_EQ(player->beatsToSkip, 1) << "a beat before 0.85 s of the intro is ignored";
  runSeconds(0.04);
  EXPECT_FALSE(player->animatedIn);
  runSeconds(0.02);
  EXPECT_TRUE(player->animatedIn);
  runSeconds(0.14);
  EXPECT_NEAR(hud().localScale().x, 1.25f, 1e-3f);
  player->bpmBump(1.15f);
  EXPECT_EQ(player->beatsToSkip, 0);
  runSeconds(0.09);
  // The bump's excess is added to the resting scale: 1.25 + (1.15 - 1) = 1.4, where multiplying
  // would give 1.4375.
  EXPECT_NEAR(hud().localScale().x, 1.4f, 1e-3f);
  runSeconds(0.07);
  EXPECT_NEAR(hud().localScale().x, 1.25f, 1e-3f);
  player->bpmBump(1.15f);
  EXPECT_EQ(player->beatsToSkip, 0) << "never below 0";

  // 1.16 s have passed here; the next wait of 2.84 s completes the 4 s of the ramp-up.
  EXPECT_LT(player->rampUpRatio, 1);
  runSeconds(2.84);
  EXPECT_FLOAT_EQ(player->rampUpRatio, 1);
  // The bars turn during the whole intro, not just after it: 359.5 × 4 / 60 is about 23.97
  // degrees.
  EXPECT_NEAR(player->barsRotator->localEulerAngles().z, 359.5f * 4 / 60, 0.01f)
      << "the bars turn 359.5 degrees a minute";
}

// Gives the figure a beat every half second from 1 s on, with targets on beats 0 and 3. No bump
// has been played, so beatsToSkip is still 1 when a test starts.
class PlayerBeatLightsTest : public PlayerNodeTest {
 protected:
  PlayerBeatLightsTest() {
    for (auto [index, time, target] : {std::tuple{0, 1.0, true},
                                       {1, 1.5, false},
                                       {2, 2.0, false},
                                       {3, 2.5, true},
                                       {4, 3.0, false}}) {
      track.add({.index = index, .timestamp = time, .bpm = 120, .hasMotionControl = target});
    }
    // Stands in for the 4 s intro; at a lower ratio the lights would be dimmed.
    player->rampUpRatio = 1;
  }
  /// The light's place for a beat `r` of the window away (0 at the beat, 1 at the far edge).
  static float distance(float r) { return (110 * 1.85f + r * 2.15f * 110) / 100; }
  const engine::SceneObject& right(int i) const {
    return *player->lights.beatLightsRightV2[static_cast<std::size_t>(i)];
  }
  const engine::SceneObject& left(int i) const {
    return *player->lights.beatLightsLeftV2[static_cast<std::size_t>(i)];
  }
  float alpha(const engine::SceneObject& light) const {
    return light.getComponent<engine::SpriteRenderer>()->alpha();
  }

  engine::rhythm::BeatTrack track{"Beats"};
  static constexpr double WINDOW = 60.0 / 120 * 2.95;
};

TEST_F(PlayerBeatLightsTest, SlideInAheadOfTheBeatsAndHideTheNearestUntilTheFirstBump) {
  player->updateBeatsUI(0.8, track, 120);
  // The window is 60 / 120 × 2.95 = 1.475 s long, so from 0.8 s it reaches 2.275 s and leaves out
  // the beat at 2.5 s.
  ASSERT_EQ(player->lights.beats.size(), 3u) << "the beats at 1, 1.5 and 2 s";
  // The beat at 1 s is still to be skipped, so its light is held at r = 1, which is (203.5 +
  // 236.5) / 100 = 4.4 units out.
  EXPECT_FLOAT_EQ(right(0).localPosition().x, distance(1)) << "skipped: at the far edge";
  EXPECT_EQ(alpha(right(0)), 0);
  EXPECT_NEAR(right(0).localScale().x, std::pow(0.35f, 1.5f), 1e-6f);
  EXPECT_EQ(right(0).getComponent<engine::SpriteRenderer>()->sprite(), player->lights.v2BeatSprite)
      << "the first beat carries a target";

  // r1 is 0.7 / 1.475, about 0.475. The fade (1 - r1) × 2 gives 1.05 there and is cut to 1, so a
  // light is fully opaque over the nearer half of the window.
  const float r1 = static_cast<float>((1.5 - 0.8) / WINDOW);
  EXPECT_NEAR(right(1).localPosition().x, distance(r1), 1e-5f);
  EXPECT_NEAR(left(1).localPosition().x, -distance(r1), 1e-5f);
  EXPECT_FLOAT_EQ(alpha(right(1)), 1);
  EXPECT_NEAR(left(1).localScale().y, std::pow(1 - 0.65f * r1, 1.5f), 1e-5f);
  // r2 is 1.2 / 1.475, about 0.814, which leaves an alpha of about 0.37.
  const float r2 = static_cast<float>((2.0 - 0.8) / WINDOW);
  EXPECT_NEAR(alpha(left(2)), (1 - r2) * 2, 1e-5f) << "fading in over the window's far half";
  EXPECT_EQ(left(2).getComponent<engine::SpriteRenderer>()->sprite(),
            player->lights.v2OffbeatSprite);

  // With no beat left to skip, the nearest light moves from the far edge to its true place.
  player->beatsToSkip = 0;
  player->rampUpRatio = 0.5f;
  player->updateBeatsUI(0.8, track, 120);
  const float r0 = static_cast<float>(0.2 / WINDOW);
  EXPECT_NEAR(right(0).localPosition().x, distance(r0), 1e-5f);
  // The fade is cut to 1 before the ramp-up scales it: r0 is about 0.136, so scaling first would
  // give 1.73 × 0.5 = 0.86 instead of 0.5.
  EXPECT_FLOAT_EQ(alpha(right(0)), 0.5f) << "the ramp-up scales the alpha";
}

TEST_F(PlayerBeatLightsTest, LightsWithoutABeatKeepTheirPlaceAndABadTempoIsLoggedOnce) {
  player->updateBeatsUI(0.8, track, 120);
  const engine::Vec3 third = right(2).localPosition();
  // From 2.4 s the window holds only the beats at 2.5 and 3 s. Lights are handed out from the
  // nearest beat on, so the third gets none, and the first now shows beat 3, which carries a
  // target.
  player->updateBeatsUI(2.4, track, 120);
  ASSERT_EQ(player->lights.beats.size(), 2u);
  EXPECT_EQ(right(2).localPosition(), third);
  EXPECT_EQ(right(0).getComponent<engine::SpriteRenderer>()->sprite(), player->lights.v2BeatSprite);

  const engine::Vec3 first = right(1).localPosition();
  // The window's length is 60 / tempo × 2.95, which has no use for 0 or a negative tempo. Such a
  // call must leave the lights alone; 0.8 s differs from the last update, so a light that was
  // moved would show it.
  player->updateBeatsUI(0.8, track, 0);
  player->updateBeatsUI(0.8, track, -5);
  EXPECT_EQ(right(1).localPosition(), first);
  EXPECT_EQ(world.log().count("PlayerNode.updateBeatsUI: tempo"), 1);
}

TEST_F(PlayerBeatLightsTest, ABeatOnTheWindowsFarEdgeIsInIt) {
  // Replaces the fixture's five beats, so that the single beat on the edge is the only one that
  // can be found.
  track = engine::rhythm::BeatTrack("Beats");
  // The beat lies exactly one window after the time asked for, 1 + 1.475 = 2.475 s: the far end is
  // inclusive.
  track.add({.index = 0, .timestamp = 1 + WINDOW, .bpm = 120});
  player->updateBeatsUI(1, track, 120);
  EXPECT_EQ(player->lights.beats.size(), 1u);
}

TEST_F(PlayerNodeTest, BarsTakeTheFirstSixtyFourBandsAndIgnoreAShortSpectrum) {
  const PlayerSpectrumBars& bars = player->bars;
  player->rampUpRatio = 1;
  // One band short of the 64 bars, the whole spectrum is refused: even bar 0, which has a band,
  // keeps its built height of 20.
  player->setFrequencies(std::vector<float>(63, 1.0f));
  EXPECT_EQ(bars.barsTop[0]->localScale().y, 20);
  EXPECT_EQ(world.log().count("PlayerNode.setFrequencies: 63 bands"), 1);

  // The 65th band has no bar and must do no harm. The bands of 100 drive their bars to the height
  // limit, while band 0 is set to 1 to stay below it.
  std::vector<float> spectrum(65, 100.0f);
  spectrum[0] = 1;
  player->setFrequencies(spectrum);
  // A band of 1 adds the multiplier exactly once to the minimum height.
  const float h0 = bars.freqBarMinHeight + bars.freqBarMultiplier;
  EXPECT_FLOAT_EQ(bars.barsTop[0]->localScale().y, h0);
  // The middle moves out by half the height, so a bar grows outwards and its inner end stays at
  // the radius.
  EXPECT_FLOAT_EQ(bars.barsTop[0]->localPosition().y, (h0 * 0.5f + 110) / 100);
  EXPECT_FLOAT_EQ(bars.barsTop[63]->localScale().y, 110 / 1.44f) << "at most the full height";

  player->rampUpRatio = 0.5f;
  player->setFrequencies(spectrum);
  // The ramp-up scales only the height; the width checked next stays as built.
  EXPECT_FLOAT_EQ(bars.barsTop[0]->localScale().y, h0 * 0.5f);
  EXPECT_FLOAT_EQ(bars.barsTop[0]->localScale().x, 110 / 7.5f);
}

TEST_F(PlayerNodeTest, TheFlickBumpsReplayWithTheirFirstDuration) {
  player->frontBump(0.5f);
  runSeconds(0.25);
  EXPECT_NEAR(player->masterNode->localScale().x, 0.5f, 1e-3f);
  runSeconds(0.3);
  EXPECT_NEAR(player->masterNode->localScale().x, 1, 1e-3f);
  // The animation made by the first call is played again, so the 2 has no effect. If it did, the
  // smallest size would come after 1 s, not after 0.25 s.
  player->frontBump(2);
  runSeconds(0.25);
  EXPECT_NEAR(player->masterNode->localScale().x, 0.5f, 1e-3f) << "the first call's timing";
  runSeconds(0.3);
  EXPECT_NEAR(player->masterNode->localScale().x, 1, 1e-3f);

  player->backBump(0.5f);
  runSeconds(0.25);
  // The back bump swells to 1.5 where the front bump shrinks to 0.5.
  EXPECT_NEAR(player->masterNode->localScale().y, 1.5f, 1e-3f);
  runSeconds(0.3);
  EXPECT_NEAR(player->masterNode->localScale().y, 1, 1e-3f);
}

TEST_F(PlayerNodeTest, BouncesOneRadiusTheWayOfTheMoveAndBack) {
  struct Case {
    Direction direction;
    engine::Vec2 offset;
  };
  // The radius of 110 pixels in world units, at 100 pixels a unit.
  const float r = 1.1f;
  for (const Case& c :
       {Case{Direction::LEFT, {-r, 0}}, Case{Direction::RIGHT, {r, 0}}, Case{Direction::UP, {0, r}},
        Case{Direction::DOWN, {0, -r}}, Case{Direction::NONE, {0, 0}}}) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    player->bounce(c.direction);
    // Samples the turning point of the bounce. The wait of 0.1 s below then brings the centre
    // home, so each direction starts from rest.
    runSeconds(0.055);
    EXPECT_NEAR(hud().localPosition().x, c.offset.x, 1e-3f);
    EXPECT_NEAR(hud().localPosition().y, c.offset.y, 1e-3f);
    runSeconds(0.1);
    EXPECT_NEAR(hud().localPosition().xy().length(), 0, 1e-4f);
  }
}

TEST_F(PlayerNodeTest, ASecondBounceCancelsTheFirstAndStartsWhereTheCentreIs) {
  player->bounce(Direction::RIGHT);
  runSeconds(0.03);
  const float from = hud().localPosition().x;
  // Makes sure that the first bounce is well under way, or the comparison after the second one
  // would prove little.
  ASSERT_GT(from, 0.5f);
  player->bounce(Direction::LEFT);
  runSeconds(0.005);
  EXPECT_LT(hud().localPosition().x, from) << "already on its way left";
  runSeconds(0.05);
  // The goal is one radius from the resting place, not from where the second bounce began.
  EXPECT_NEAR(hud().localPosition().x, -1.1f, 1e-3f);
  runSeconds(0.1);
  EXPECT_NEAR(hud().localPosition().x, 0, 1e-4f);
}

TEST_F(PlayerNodeTest, TintsRingAndBarsWithTheMoveAndBackButNotTheBullseye) {
  animateIn();
  player->createBullseye();
  // The bullseye is created after the intro has set the alphas, so the alpha is applied again with
  // it in place.
  player->setCenterHUDAlpha(1);
  engine::SpriteRenderer& eye = spriteOf(player->bullseye);
  EXPECT_TRUE(sameRgb(eye.color(), NORMAL)) << "the bullseye takes the ring's colour";
  player->lerpToColorAndBack(TINT, 0.5f);
  // Half of the 0.5 s is the way to the tint and half the way back, so this is the peak.
  runSeconds(0.25);
  EXPECT_TRUE(sameRgb(ringColor(), TINT));
  EXPECT_EQ(ringColor().a, 1);
  EXPECT_TRUE(sameRgb(spriteOf(player->bars.barsTop[5]).color(), TINT));
  // Only the colour follows the tint: the bars keep their own alpha of 0.35 while the ring is at
  // 1.
  EXPECT_FLOAT_EQ(spriteOf(player->bars.barsTop[5]).alpha(), 0.35f);
  EXPECT_TRUE(sameRgb(eye.color(), NORMAL));
  runSeconds(0.25);
  EXPECT_TRUE(sameRgb(ringColor(), NORMAL));
}

TEST_F(PlayerNodeTest, AMissFlashesRedTremblesAndVibratesOnlyWhenAsked) {
  // The widest sideways tremble in world units; the vertical one is limited to 0.8 of it.
  const float a = 2 * Dimensions::dotInnerRadius() / 100;
  for (bool rumble : {false, true}) {
    SCOPED_TRACE(rumble);
    const int before = recordedVibrations();
    player->redFlash(rumble);
    EXPECT_EQ(recordedVibrations(), before + (rumble ? 1 : 0));
    runSeconds(0.1);
    EXPECT_TRUE(sameRgb(ringColor(), UIColors::brightRed));
    float widest = 0;
    // Sixty frames are 0.3 s, which follow the 0.1 s to full red: the colour must be back 0.4 s
    // after the miss. The position is read every frame because the tremble could pass its limit
    // between two samples.
    for (int frame = 0; frame < 60; ++frame) {
      runSeconds(FRAME);
      widest = std::max(widest, std::abs(hud().localPosition().x));
      EXPECT_LE(std::abs(hud().localPosition().y), 0.8f * a + 1e-4f);
    }
    EXPECT_GT(widest, 0) << "it trembles";
    EXPECT_LE(widest, a + 1e-4f);
    EXPECT_TRUE(sameRgb(ringColor(), NORMAL)) << "back after 0.3 s";
    runSeconds(FRAME);
    // Compared exactly: the tremble has to end on zero itself, or small leftovers would move the
    // figure off its place miss after miss.
    EXPECT_EQ(hud().localPosition(), (engine::Vec3{})) << "back at rest after 0.4 s";
  }
}

TEST_F(PlayerNodeTest, AfterAnimatingOutBeatsBarsAndLightsChangeNothing) {
  animateIn();
  player->animateOut(0.25f);
  runSeconds(0.25);
  EXPECT_NEAR(spriteOf(player->circles).alpha(), 0, 1e-4f);
  // Taken after the fade-out, so that any later difference comes from the calls below.
  const engine::Vec3 bar = player->bars.barsTop[0]->localScale();
  const engine::Vec3 light = player->lights.beatLightsLeftV2[1]->localPosition();
  engine::rhythm::BeatTrack track("Beats");
  // Both beats lie in the window from 10 to 11.475 s, so a figure that was still in play would
  // move its lights for them.
  track.add({.index = 0, .timestamp = 10.5, .bpm = 120});
  track.add({.index = 1, .timestamp = 11, .bpm = 120});
  player->updateBeatsUI(10, track, 120);
  player->setFrequencies(std::vector<float>(64, 3.0f));
  player->bpmBump(1.2f);
  EXPECT_EQ(player->bars.barsTop[0]->localScale(), bar);
  EXPECT_EQ(player->lights.beatLightsLeftV2[1]->localPosition(), light);
  // The helper animateIn() plays no bump, so 1 is the untouched starting value and shows that this
  // bump was refused.
  EXPECT_EQ(player->beatsToSkip, 1);
  EXPECT_TRUE(player->lights.beats.empty());
}

TEST_F(PlayerNodeTest, WithoutItsCentreTheReactionsDoNothing) {
  animateIn();
  // The ring goes with the centre, and its reference then reads as null. masterNode stays and must
  // keep its scale.
  hud().destroy();
  player->bpmBump(1.2f);
  player->bounce(Direction::LEFT);
  player->shake(0.5f);
  player->redFlash(false);
  player->setCenterHUDAlpha(0.5f);
  // Frames have to run here, since an animation started by one of the calls would touch the lost
  // objects only when it is stepped.
  runSeconds(0.5);
  EXPECT_EQ(player->beatsToSkip, 1);
  EXPECT_EQ(player->circles.get(), nullptr);
  EXPECT_EQ(player->masterNode->localScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(PlayerNodeTest, ANodeThatGoesFirstLeavesNoAnimationCallingIt) {
  animateIn();
  // A reference of the test's own, as the player's members are gone after the reset while the ring
  // is still read.
  const engine::Ref<engine::SceneObject> ring = player->circles;
  player->lerpToColorAndBack(TINT, 1);
  player->redFlash(false);
  // Stops in the middle of both the tint and the flash, so an animation that outlived the node
  // would go on changing the ring's colour.
  runSeconds(0.05);
  const engine::Color tinted = ring->getComponent<engine::SpriteRenderer>()->color();
  player.reset();
  runSeconds(1);
  EXPECT_EQ(ring->getComponent<engine::SpriteRenderer>()->color(), tinted);
}

// Needs a world with its own definition and so does not use the fixture. The asset folder exists
// but holds no pictures: loading yields a null atlas and null sprites, and the objects must be
// built all the same.
TEST(PlayerNodeWithoutPicturesTest, IsBuiltWholeWithEmptySprites) {
  GameWorldDef def;
  def.assetRoot = std::filesystem::temp_directory_path() / "flickbeat_no_player_assets";
  std::filesystem::create_directories(def.assetRoot);
  GameWorld world(def);
  PlayerNode player(PlayerLevel::PLAYER_LEVEL_1);
  EXPECT_EQ(player.textureAtlasV2, nullptr);
  EXPECT_EQ(spriteOf(player.circles).sprite(), nullptr);
  EXPECT_EQ(spriteOf(player.bars.barsTop[0]).sprite(), nullptr);
  EXPECT_EQ(player.bars.barsTop.size(), 64u);
  player.rampUpRatio = 1;
  player.setFrequencies(std::vector<float>(64, 1.0f));
  // Above the built height of 20, so the spectrum was applied and did not depend on a sprite.
  EXPECT_GT(player.bars.barsTop[0]->localScale().y, 20) << "the bars still move";
}

}  // namespace
}  // namespace game
