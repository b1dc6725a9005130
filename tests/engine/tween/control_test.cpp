// Control and time: play, pause, complete, kill; scaled and unscaled clocks; safe mode when a
// target goes; the hook into each new App; capacity and allocation once warm.
#include <gmock/gmock.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "tests/support/allocation_counter.h"
#include "tween_fixture.h"

namespace engine {
namespace {

TEST_F(TweenTest, PauseHoldsPlayResumesAndElapsedCountsPlayedTime) {
  float value = 0;
  Tween t = tween::to(0, 1, 1, [&](float v) { value = v; }).setEase(Ease::LINEAR);
  frame();
  t.pause();
  EXPECT_FALSE(t.isPlaying());
  h.app->runFrames(3);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_FLOAT_EQ(t.elapsed(), 0.25f);
  t.play();
  frame();
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_TRUE(t.isPlaying());
  EXPECT_FLOAT_EQ(t.duration(), 1);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndKillMayCompleteFirst) {
  struct Case {
    bool viaComplete;
    bool completeOnKill;
    float value;
    bool completed;
  };
  // Two frames are half of the second, so the value stands at 1 + 8 * 0.5 = 5 when the tween is
  // ended. complete() and kill(true) both jump to 9 and run onComplete; kill(false) leaves 5 and
  // skips it.
  for (const Case& c :
       {Case{true, false, 9, true}, Case{false, true, 9, true}, Case{false, false, 5, false}}) {
    float value = 0;
    bool completed = false;
    bool killed = false;
    Tween t = tween::to(1, 9, 1, [&](float v) { value = v; })
                  .setEase(Ease::LINEAR)
                  .onComplete([&] { completed = true; })
                  .onKill([&] { killed = true; });
    h.app->runFrames(2);
    if (c.viaComplete)
      t.complete();
    else
      t.kill(c.completeOnKill);
    EXPECT_FLOAT_EQ(value, c.value);
    EXPECT_EQ(completed, c.completed);
    // Holds in all three cases: completing also kills the tween, since auto-kill has not been
    // turned off.
    EXPECT_TRUE(killed);
    EXPECT_FALSE(t.isActive());
  }
}

TEST_F(TweenTest, TweensRunUnscaledUnlessToldAndTheGlobalScaleAppliesToAll) {
  float unscaled = 0;
  float scaled = 0;
  tween::to(0, 1, 1, [&](float v) { unscaled = v; }).setEase(Ease::LINEAR);
  tween::to(0, 1, 1, [&](float v) { scaled = v; }).setEase(Ease::LINEAR).setUseScaledTime(true);
  // A stopped game clock holds only the tween that asked for scaled time; the other still gains 2
  // * 0.25 = 0.5.
  h.app->time().setTimeScale(0);
  h.app->runFrames(2);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  EXPECT_FLOAT_EQ(scaled, 0);
  // At half speed the scaled tween gains 0.25 * 0.5 = 0.125 in a frame, while the unscaled one
  // gains the full 0.25.
  h.app->time().setTimeScale(0.5f);
  frame();
  EXPECT_FLOAT_EQ(unscaled, 0.75f);
  EXPECT_FLOAT_EQ(scaled, 0.125f);
  // This factor applies on top of the game clock. The scaled tween gains 0.25 * 0.5 * 2 = 0.25 and
  // reaches 0.375; the unscaled one gains 0.5 from 0.75 and is held at its end value, 1.
  tween::setTimeScale(2);
  frame();
  EXPECT_FLOAT_EQ(unscaled, 1);
  EXPECT_FLOAT_EQ(scaled, 0.375f);
}

TEST_F(TweenTest, DefaultsApplyToTweensMadeAfterwards) {
  // The defaults are set before the tween is made, because a tween takes them up at its creation.
  tween::defaults().useScaledTime = true;
  tween::defaults().ease = Ease::LINEAR;
  tween::defaults().autoKill = false;
  float value = 0;
  Tween t = tween::to(0, 1, 1, [&](float v) { value = v; });
  h.app->time().setTimeScale(0.5f);
  // At half speed ten frames give 1.25 seconds, enough to pass the end of the one-second tween.
  h.app->runFrames(10);
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_TRUE(t.isActive());  // not killed on completion
  tween::resetForTests();
  EXPECT_EQ(tween::defaults().ease, Ease::OUT_QUAD);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsQuietly) {
  LogCapture capture;
  SceneObject& dot = SceneObject::create("dot");
  bool completed = false;
  bool killed = false;
  Tween t = tween::localScale(dot, {5, 5, 1}, 1).onComplete([&] { completed = true; }).onKill([&] {
    killed = true;
  });
  float alpha = 1;
  // The setter touches no scene object, so only setTarget ties this tween to dot and makes it stop
  // when dot goes.
  Tween fade = tween::to(1, 0, 1, [&](float v) { alpha = v; }).setTarget(dot);
  frame();
  dot.destroy();
  // Six frames are 1.5 seconds, more than the 0.75 left to run. Had the fade gone on, alpha would
  // have reached 0 by then.
  h.app->runFrames(6);  // the object is freed at the end of the first of these frames
  EXPECT_FALSE(t.isActive());
  EXPECT_FALSE(fade.isActive());
  EXPECT_FALSE(completed);
  // Losing the target counts as a kill and not as a completion, so clean-up that must happen
  // either way belongs in onKill.
  EXPECT_TRUE(killed);
  EXPECT_GT(alpha, 0);  // no step after the object went
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(TweenTest, ASequenceGoesOnWhenOneChildsTargetGoes) {
  SceneObject& dot = SceneObject::create("dot");
  SceneObject& glow = SceneObject::create("glow");
  bool completed = false;
  Sequence s = tween::sequence();
  s.append(tween::localScale(dot, {4, 4, 1}, 1))
      .join(tween::localScale(glow, {4, 4, 1}, 1))
      .onComplete([&] { completed = true; });
  frame();
  dot.destroy();
  // With the frame before, this makes 1.25 seconds, past the end of the one-second sequence. The
  // joined tween on glow still reaches its full scale and onComplete still runs.
  h.app->runFrames(4);
  EXPECT_TRUE(completed);
  EXPECT_EQ(glow.localScale(), (Vec3{4, 4, 1}));
}

TEST_F(TweenTest, KillTweensOfFindsTheTargetsAnimations) {
  SceneObject& a = SceneObject::create("a");
  SceneObject& b = SceneObject::create("b");
  tween::localMove(a, {1, 0, 0}, 1);
  tween::localScale(a, {2, 2, 2}, 1);
  tween::localMove(b, {1, 0, 0}, 1);
  tween::to(0, 1, 1, [](float) {}).setTarget(a);
  // Three are found on a: the move, the scale and the plain value tween tied to it by setTarget.
  // Passing true completes them first, so a ends at its final scale and not part of the way there.
  EXPECT_EQ(tween::killTweensOf(a, true), 3);
  EXPECT_EQ(a.localScale(), (Vec3{2, 2, 2}));  // completed on the way out
  EXPECT_EQ(tween::activeCount(), 1);
  EXPECT_EQ(tween::killAll(), 1);
  EXPECT_EQ(tween::activeCount(), 0);
}

TEST_F(TweenTest, EachNewAppGetsItsOwnHookAndDropsTheOldAppsTweens) {
  float old = 0;
  tween::to(0, 1, 1, [&](float v) { old = v; }).setEase(Ease::LINEAR);
  frame();
  // Destroying the App drops its tweens without finishing them, so old keeps the 0.25 it had after
  // one frame, as the last check confirms.
  h.app.reset();
  EXPECT_EQ(tween::activeCount(), 0);
  // The second round would show a hook left over from the first: advanced twice per frame, the
  // value would be 1 after two frames and not 0.5.
  for (int round = 0; round < 2; ++round) {
    HeadlessApp next = makeHeadlessApp();
    next.backend->setFrameLength(0.25);
    float value = 0;
    tween::to(0, 1, 1, [&](float v) { value = v; }).setEase(Ease::LINEAR);
    next.app->runFrames(2);
    EXPECT_FLOAT_EQ(value, 0.5f) << round;  // advanced once per frame: one hook, not two
  }
  EXPECT_FLOAT_EQ(old, 0.25f);
}

TEST_F(TweenTest, WithoutAnAppNothingIsMadeAndTheReasonIsLogged) {
  h.app.reset();
  LogCapture capture;
  Tween t = tween::to(0, 1, 1, [](float) {});
  EXPECT_FALSE(t.isActive());
  EXPECT_TRUE(capture.contains("tween: no App is running"));
}

TEST_F(TweenTest, PoolGrowsPastItsCapacityWithALoggedLine) {
  tween::setCapacity(2, 1);
  LogCapture capture;
  int done = 0;
  // All 205 tweens are made before any frame runs, so none can finish and free its place, and a
  // pool set up for two has to grow.
  for (int i = 0; i < 200 + 5; ++i)
    tween::to(0, 1, 0.25f, [](float) {}).onComplete([&] { ++done; });
  EXPECT_EQ(capture.count("growing the pool"), 1);
  // Each tween lasts 0.25 seconds, exactly one frame, so this single frame completes them all.
  frame();
  EXPECT_EQ(done, 205);
}

TEST_F(TweenTest, WarmPoolRunsAndMakesTweensWithoutAllocating) {
  // Far more room than the 1000 tweens need, so growing the pool cannot add to the counts below.
  tween::setCapacity(5000, 2500);
  std::vector<float> values(1000);
  auto makeAll = [&] {
    // The callback captures only a reference and an index. A larger capture might not fit inside
    // the callable's own storage, and making the tweens would then allocate.
    for (std::size_t i = 0; i < values.size(); ++i)
      tween::to(0, 1, 0.5f, [&values, i](float v) { values[i] = v; });
  };
  makeAll();
  // The tweens last two frames, so after three they are finished and their places can be used
  // again.
  h.app->runFrames(3);  // all done and recycled: the pool is warm
  h.app->runFrames(2);
  test::startCountingAllocations();
  // A frame with no tweens gives the baseline against which the busy frame is compared.
  h.app->step();
  const long idleFrame = test::stopCountingAllocations();

  test::startCountingAllocations();
  makeAll();
  // Only the measured work stands between each start and stop. The checks wait until the end, as a
  // test macro may allocate and spoil the count.
  const long making = test::stopCountingAllocations();
  test::startCountingAllocations();
  h.app->step();
  const long busyFrame = test::stopCountingAllocations();
  EXPECT_EQ(making, 0);
  EXPECT_EQ(busyFrame, idleFrame);  // the frame itself may allocate; tweens add nothing
  // Shows that the tweens really ran in the busy frame; without this, equal counts could also mean
  // that nothing moved.
  EXPECT_GT(values[999], 0);
}

}  // namespace
}  // namespace engine
