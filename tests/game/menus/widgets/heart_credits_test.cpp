// The two animated widgets on the headless clock (60 frames a second): a heart's pictures, its
// fill and its emptying (also asked for before it has started, and with a controller of the
// scene's own), and the credits panel that fades out and goes on a tap.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/widgets/credits.h"
#include "game/menus/widgets/heart.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

using engine::SceneObject;

// Base of the heart and credits fixtures. `world` is declared before `canvas` because members are
// built in that order and the canvas is created inside the world.
class AnimatedWidgetTest : public ::testing::Test {
 protected:
  AnimatedWidgetTest() { canvas.addComponent<engine::ui::Canvas>(); }
  // The added half rounds to the nearest frame, as the cast alone would cut a product such as
  // 17.99 down to 17: 0.3 s gives 18 frames and 0.05 s gives 3.
  void runSeconds(double seconds) { world.app().runFrames(static_cast<int>(seconds * 60 + 0.5)); }

  GameWorld world;
  SceneObject& canvas = SceneObject::create("Canvas");
};

class HeartTest : public AnimatedWidgetTest {
 protected:
  // Created before a frame has run, so a test can still act on it ahead of its start. The two
  // helpers below follow `heart.heart`, and the tests call them only after running frames.
  Heart& heart = createHeart(canvas);
  float fullAlpha() const { return heart.heart->color().a; }
  engine::Vec3 fullScale() const { return heart.heart->object().localScale(); }
};

TEST_F(HeartTest, StartsAsAnEmptyOutlineUnderAnInvisibleFullHeart) {
  world.app().runFrames(1);
  // Fatal, because the checks that follow dereference both images.
  ASSERT_TRUE(heart.heart.alive() && heart.empty.alive());
  EXPECT_EQ(heart.heart->sprite()->name, "heart");
  EXPECT_EQ(heart.empty->sprite()->name, "heart_empty");
  // Later siblings are drawn over earlier ones, so index 1 puts the full heart above the outline
  // at index 0.
  EXPECT_EQ(heart.heart->object().siblingIndex(), 1) << "the full heart lies over the outline";
  EXPECT_FLOAT_EQ(fullAlpha(), 0);
  EXPECT_EQ(heart.animator->controller(), heartAnimatorController().get());
}

TEST_F(HeartTest, FillsThenEmpties) {
  world.app().runFrames(1);
  heart.animate();
  // Three frames in, the fill must be under way: clearly visible but not yet complete.
  runSeconds(0.05);
  EXPECT_EQ(heart.animator->currentClip(), "animate");
  EXPECT_GT(fullAlpha(), 0.3f);
  EXPECT_LT(fullAlpha(), 1);
  // Now 21 frames after the request, the fill is complete and the scale must be back at exactly 1.
  runSeconds(0.3);
  EXPECT_FLOAT_EQ(fullAlpha(), 1);
  EXPECT_EQ(fullScale(), (engine::Vec3{1, 1, 1})) << "settled at its own size";

  heart.emptyHeart();
  runSeconds(0.3);
  EXPECT_EQ(heart.animator->currentClip(), "empty");
  EXPECT_FLOAT_EQ(fullAlpha(), 0);
}

TEST_F(HeartTest, AFillAskedForBeforeTheHeartStartsStillPlays) {
  // Asked for before a frame has run, so the request must outlast the heart's start, where it gets
  // its controller. The 24 frames that follow cover both the start and the fill.
  heart.animate();
  runSeconds(0.4);
  EXPECT_FLOAT_EQ(fullAlpha(), 1);
}

TEST_F(HeartTest, KeepsAControllerTheSceneGaveIt) {
  auto own = std::make_shared<engine::ui::AnimatorController>();
  // Set before the first frame, because that is when a heart without a controller is given the
  // shared one. Comparing pointers shows that the start left this one in place.
  heart.animator->setController(own);
  world.app().runFrames(1);
  EXPECT_EQ(heart.animator->controller(), own.get());
}

TEST_F(AnimatedWidgetTest, AHeartWithoutAnAnimatorSaysSo) {
  // This object has neither an image nor an animator. Both lacks must end in a log line that names
  // the object, not in a crash.
  Heart& bare = SceneObject::create("BareHeart", &canvas).addComponent<Heart>();
  world.app().runFrames(1);
  bare.emptyHeart();
  EXPECT_TRUE(world.log().contains("Heart: no animator for \"BareHeart\"; trigger \"empty\""));
  EXPECT_TRUE(world.log().contains("Heart: no image on \"BareHeart\" to show \"heart\""));
}

// Provides a panel with one child image but no Credits component; the tests add it themselves, so
// that one of them can leave out the animator.
class CreditsTest : public AnimatedWidgetTest {
 protected:
  CreditsTest() {
    engine::ui::RectTransform::of(panel).setSizeDelta({2000, 3000});
    panel.addComponent<engine::ui::Image>();
    SceneObject& line = SceneObject::create("Line", &panel);
    engine::ui::RectTransform::of(line);
    lineImage = &line.addComponent<engine::ui::Image>();
  }
  SceneObject& panel = SceneObject::create("Credits", &canvas);
  engine::ui::Image* lineImage = nullptr;
};

TEST_F(CreditsTest, ATapFadesThePanelOutAndTheEndOfTheFadeDestroysIt) {
  // The button and the animator are added ahead of Credits, so both are there when it starts.
  auto& button = panel.addComponent<engine::ui::Button>();
  panel.addComponent<engine::ui::Animator>();
  panel.addComponent<Credits>();
  // `panel` is a plain reference and cannot be used once the object is destroyed; this handle can
  // still be asked whether it lives.
  const engine::Ref<SceneObject> ref(&panel);
  world.app().runFrames(1);
  button.onClick.invoke();
  runSeconds(CREDITS_FADE_OUT_SECONDS / 2);
  ASSERT_TRUE(ref.alive());
  // Read on the child, so it shows the fade reaching down from the panel. The loose bound holds
  // without tying the test to the exact curve.
  EXPECT_LT(engine::ui::CanvasGroup::alphaAt(lineImage->object()), 0.9f)
      << "the whole panel fades, its children too";
  // The other half of the fade, plus three frames for its end to be noticed and the panel
  // destroyed.
  runSeconds(CREDITS_FADE_OUT_SECONDS / 2 + 0.05);
  EXPECT_FALSE(ref.alive());
}

TEST_F(CreditsTest, WithoutAnAnimatorATapClosesThePanelAtOnce) {
  Credits& credits = panel.addComponent<Credits>();
  const engine::Ref<SceneObject> ref(&panel);
  world.app().runFrames(1);
  // Called directly, as this panel has no button. The panel is gone when the call returns, so
  // `credits` must not be touched after it.
  credits.onClick();
  EXPECT_FALSE(ref.alive());
  EXPECT_TRUE(world.log().contains("Credits: no animator on \"Credits\""));
}

}  // namespace
}  // namespace game
