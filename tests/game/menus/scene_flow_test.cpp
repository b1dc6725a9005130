// The small pieces of the scene flow: the canvas fader's alpha curve, the pass-through scene that
// hands over to the results, and the game scene's closing fade that leads to it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/menus/game_scene_transition.h"
#include "game/menus/scene_fade.h"
#include "game/menus/scene_names.h"
#include "game/menus/ui_fader.h"
#include "tests/game/menus/flow_world.h"

namespace game {
namespace {

using engine::SceneObject;
namespace names = scene_names;

// `in` runs alpha from 0 to 1, otherwise from 1 to 0, over `duration` seconds.
struct FadeCase {
  bool in;
  float duration;
};

TEST(UIFader, AlphaFollowsTheClockLinearlyAndLandsOnItsEnd) {
  // The last two rows cover durations of zero and below, which must land on the end value by the
  // first frame.
  const FadeCase cases[] = {{true, 0.5f}, {false, 0.5f}, {true, 1.3f}, {false, 0}, {true, -1}};
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.in ? "in " : "out ") << c.duration);
    FlowWorld flow;
    SceneObject& object = SceneObject::create("Panel");
    auto& group = object.addComponent<engine::ui::CanvasGroup>();
    auto& fader = object.addComponent<UIFader>();
    fader.canvasGroup = &group;
    // A value that is neither end, so the fader has to set its own start. A fade in of 0.5 s must
    // show 0.2 after 0.1 s, whatever alpha was before.
    group.setAlpha(0.42f);
    const float from = c.in ? 0 : 1;
    const float to = c.in ? 1 : 0;
    const double start = engine::time().time();
    c.in ? fader.FadeIn(c.duration) : fader.FadeOut(c.duration);
    for (int frame = 0; frame < 120; ++frame) {
      flow.world.app().step();
      const double elapsed = engine::time().time() - start;
      // The test on the duration avoids a division by zero and makes a negative one count as
      // finished. For a fade out of 0.5 s, 0.125 s in, `done` is 0.25 and alpha must be 0.75. The
      // min holds the end value for the remaining frames.
      const float done =
          c.duration > 0 ? static_cast<float>(std::min(1.0, elapsed / c.duration)) : 1;
      ASSERT_NEAR(group.alpha(), from + (to - from) * done, 1e-5) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(group.alpha(), to);
  }
}

TEST(UIFader, ANewFadeTakesOverFromTheOneUnderWay) {
  FlowWorld flow;
  SceneObject& object = SceneObject::create("Panel");
  auto& group = object.addComponent<engine::ui::CanvasGroup>();
  auto& fader = object.addComponent<UIFader>();
  fader.canvasGroup = &group;
  fader.FadeIn(2);
  flow.world.app().runFrames(10);
  fader.FadeOut(0.25f);
  // At 60 frames a second the new fade needs 15 frames, while the first would last 120. Only 70
  // have run by now, so a first fade still at work would be raising alpha when it is checked.
  flow.world.app().runFrames(60);
  EXPECT_FLOAT_EQ(group.alpha(), 0);
}

TEST(AdScene, HandsOverToTheResultsAtOnce) {
  FlowWorld flow;
  // Registered before the ad scene opens, because that scene looks for the results at once.
  flow.standIn(names::END_GAME);
  ASSERT_TRUE(flow.world.open(names::AD_SCENE, 1));
  EXPECT_TRUE(flow.runUntilActive(names::END_GAME, 1));
  EXPECT_EQ(flow.builds[names::END_GAME], 1);
}

// The results scene is deliberately not registered, so the hand-over has to log its name and fall
// back to the menu.
TEST(AdScene, WithoutResultsSceneGoesToTheMenu) {
  FlowWorld flow;
  flow.standIn(names::MAIN_MENU);
  ASSERT_TRUE(flow.world.open(names::AD_SCENE, 1));
  EXPECT_TRUE(flow.runUntilActive(names::MAIN_MENU, 1));
  EXPECT_TRUE(flow.world.log().contains("there is no scene \"EndGame\""));
}

TEST(GameSceneTransition, EndOfTheClosingFadeLeadsThroughTheAdSceneToTheResults) {
  FlowWorld flow;
  flow.standIn(names::END_GAME);
  SceneObject& canvas = SceneObject::create("Canvas");
  canvas.addComponent<engine::ui::Canvas>();
  engine::ui::Animator& fade = createSceneFade(canvas);
  canvas.addComponent<GameSceneTransition>().listenTo(fade);
  // An idle fade must not lead on; only the one triggered below may.
  flow.world.app().runFrames(5);
  EXPECT_EQ(flow.builds[names::END_GAME], 0);
  fade.setTrigger(scene_fade::FADE_OUT);
  const double frames = scene_fade::FADE_SECONDS / flow.world.backend().frameLength();
  // Stops two frames short of the end. If the fade took 30 frames, 28 would run here, and the
  // limit of 6 below would cover the last two and the pass through the ad scene.
  flow.world.app().runFrames(static_cast<int>(frames) - 2);
  EXPECT_EQ(flow.builds[names::END_GAME], 0);  // not before the fade has ended
  EXPECT_TRUE(flow.runUntilActive(names::END_GAME, 6));
}

}  // namespace
}  // namespace game
