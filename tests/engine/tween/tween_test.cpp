// Single tweens: values through setters, delays, eases, callbacks, and the scene-object
// bindings.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "tween_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Steps single tweens through quarter-second frames and compares what their setters wrote with
// values worked out by hand. A tween of 1 s therefore gives four values, the last being its exact
// end. The early tests write to locals through lambdas, while those on TweenBindingTest move, turn
// and scale a scene object. Tweens are killed on completion by default, so tests that query a
// finished one turn that off.
TEST_F(TweenTest, FloatFollowsTheDefaultOutQuadFrameByFrame) {
  std::vector<float> seen;
  tween::to(2, 6, 1, [&](float v) { seen.push_back(v); });
  // The fifth frame would add a fifth value if the tween outlived its end.
  h.app->runFrames(5);
  // At a quarter of the time out-quad gives 0.4375, so the first value is 2 + 4 * 0.4375 = 3.75.
  const std::vector<float> expected{2 + 4 * outQuad(0.25f), 2 + 4 * outQuad(0.5f),
                                    2 + 4 * outQuad(0.75f), 6};
  EXPECT_THAT(seen, Pointwise(FloatNear(1e-5f), expected));
  EXPECT_EQ(tween::activeCount(), 0);  // auto-killed on completion
}

TEST_F(TweenTest, VectorsAndColoursInterpolateEveryComponent) {
  Vec2 v2;
  Vec3 v3;
  Color c;
  tween::to(Vec2{0, 10}, Vec2{4, 2}, 1, [&](Vec2 v) { v2 = v; }).setEase(Ease::LINEAR);
  tween::to(Vec3{1, 1, 1}, Vec3{3, 5, -1}, 1, [&](Vec3 v) { v3 = v; }).setEase(Ease::LINEAR);
  tween::to(Color{1, 0, 0, 1}, Color{0, 1, 0, 0}, 1, [&](Color v) { c = v; }).setEase(Ease::LINEAR);
  h.app->runFrames(2);
  EXPECT_EQ(v2, (Vec2{2, 6}));
  EXPECT_EQ(v3, (Vec3{2, 3, 0}));
  EXPECT_EQ(c, (Color{0.5f, 0.5f, 0, 0.5f}));
  h.app->runFrames(2);
  EXPECT_EQ(c, (Color{0, 1, 0, 0}));
}

TEST_F(TweenTest, DelayHoldsTheStartAndIsNotPartOfElapsed) {
  std::vector<float> seen;
  Tween t = tween::to(0, 1, 0.5f, [&](float v) { seen.push_back(v); })
                .setDelay(0.5f)
                .setEase(Ease::LINEAR)
                .setAutoKill(false);
  frame();
  EXPECT_TRUE(seen.empty());
  EXPECT_FLOAT_EQ(t.elapsed(), 0);
  // The delay ends on the first of these frames, which passes on the start value 0; the next two
  // give 0.5 and 1. Elapsed time ends at 0.5 although a full second has passed.
  h.app->runFrames(3);
  EXPECT_THAT(seen, ElementsAre(0, 0.5f, 1));
  EXPECT_FLOAT_EQ(t.elapsed(), 0.5f);
  EXPECT_TRUE(t.isComplete());
}

TEST_F(TweenTest, CallbacksRunInOrderOncePerEvent) {
  std::vector<std::string> journal;
  tween::to(0, 1, 0.5f, [](float) {})
      .onUpdate([&] { journal.push_back("update"); })
      .onLoop([&] { journal.push_back("loop"); })
      .onComplete([&] { journal.push_back("complete"); })
      .onKill([&] { journal.push_back("kill"); });
  h.app->runFrames(4);
  // A single pass still counts as one loop, reported before the update of the final frame.
  // Completion precedes the kill, and the two spare frames add nothing.
  EXPECT_THAT(journal, ElementsAre("update", "loop", "update", "complete", "kill"));
}

TEST_F(TweenTest, ZeroDurationLandsAtOnce) {
  float value = 0;
  bool done = false;
  tween::to(3, 7, 0, [&](float v) { value = v; }).onComplete([&] { done = true; });
  frame();
  EXPECT_EQ(value, 7);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, BadArgumentsAreLoggedAndReplaced) {
  LogCapture capture;
  float value = 0;
  // The negative duration acts like zero, so one frame lands on 1, and zero loops become a single
  // pass.
  Tween t = tween::to(0, 1, -2, [&](float v) { value = v; }).setLoops(0);
  EXPECT_TRUE(capture.contains("tween: a duration must be"));
  EXPECT_TRUE(capture.contains("tween: loops must be"));
  frame();
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweens) {
  float second = 0;
  // Declared before it is assigned, because the completion callback reaches the handle by
  // reference.
  Tween first;
  first = tween::to(0, 1, 0.25f, [](float) {}).onComplete([&] {
    first.kill();  // killing the one that is completing is harmless
    tween::to(10, 20, 0.25f, [&](float v) { second = v; }).setEase(Ease::LINEAR);
  });
  frame();
  EXPECT_EQ(second, 0);  // a tween made during the update starts in the next frame
  frame();
  EXPECT_EQ(second, 20);
  EXPECT_EQ(tween::activeCount(), 0);
}

TEST_F(TweenTest, StaleHandlesDoNothing) {
  Tween t = tween::to(0, 1, 0.25f, [](float) {});
  frame();
  EXPECT_FALSE(t.isActive());
  Tween reused = tween::to(0, 1, 1, [](float) {});
  // These calls go through the expired handle and must leave the newer tween alone.
  t.kill();
  t.pause();
  EXPECT_TRUE(reused.isActive());  // the slot may be reused; the old handle does not reach it
  EXPECT_TRUE(reused.isPlaying());
  EXPECT_FALSE(Tween().isActive());
}

class TweenBindingTest : public TweenTest {
 protected:
  // Members are initialized in the order of declaration, so parent has to stand before object,
  // which is created as its child.
  SceneObject& parent = SceneObject::create("parent");
  SceneObject& object = SceneObject::create("object", &parent);
};

TEST_F(TweenBindingTest, LocalMoveStartsFromWhereTheObjectIsWhenTheTweenStarts) {
  object.setLocalPosition({1, 0, 5});
  tween::localMove(object, {3, 2, 5}, 0.5f).setEase(Ease::LINEAR).setDelay(0.25f);
  object.setLocalPosition({2, 0, 5});  // moved before the delay ended: the tween starts here
  h.app->runFrames(2);
  // The first frame uses up the delay, the second reaches the middle: x is (2 + 3) / 2 = 2.5. A
  // start value taken at creation would give 2.
  EXPECT_EQ(object.localPosition(), (Vec3{2.5f, 1, 5}));
  frame();
  EXPECT_EQ(object.localPosition(), (Vec3{3, 2, 5}));
}

TEST_F(TweenBindingTest, WorldMoveAccountsForTheParent) {
  parent.setLocalPosition({10, 0, 0});
  tween::move(object, {12, 4, 0}, 0.5f);
  h.app->runFrames(2);
  EXPECT_EQ(object.position(), (Vec3{12, 4, 0}));
  // The target is a world position, so the parent's 10 is taken off: 12 - 10 = 2.
  EXPECT_EQ(object.localPosition(), (Vec3{2, 4, 0}));
}

TEST_F(TweenBindingTest, RelativeRotationAddsToTheCurrentAngle) {
  object.setLocalEulerAngles({0, 0, 30});
  tween::localRotate(object, {0, 0, 359.5f}, 1).setRelative().setEase(Ease::LINEAR);
  h.app->runFrames(2);
  // The end is 30 + 359.5 = 389.5, neither wrapped to 29.5 nor reached the short way round.
  // Halfway is 209.75.
  EXPECT_FLOAT_EQ(object.localEulerAngles().z, 30 + 359.5f / 2);
  h.app->runFrames(2);
  EXPECT_FLOAT_EQ(object.localEulerAngles().z, 389.5f);
}

TEST_F(TweenBindingTest, ScaleAndWorldRotation) {
  // Both tweens last a single frame, so the default ease has no influence on the result.
  tween::localScale(object, {2.5f, 2.5f, 1}, 0.25f);
  tween::rotate(object, {0, 0, 90}, 0.25f);
  frame();
  EXPECT_EQ(object.localScale(), (Vec3{2.5f, 2.5f, 1}));
  EXPECT_NEAR(object.eulerAngles().z, 90, 1e-3f);
}

}  // namespace
}  // namespace engine
