// Timer service: countdown and repeater timing, pause, release during a pass, pooling, helper.
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "engine/core/app.h"
#include "engine/platform/headless/headless.h"
#include "game/foundation/timer.h"
#include "game/foundation/timer_helper.h"

namespace game {
namespace {

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Timer::TimerManager::resetForTests();
    h.backend->setFrameLength(0.25);
    h.app->scenes().registerScene("Other", [] {});
  }
  void TearDown() override { Timer::TimerManager::resetForTests(); }
  engine::HeadlessApp h = engine::makeHeadlessApp();
};

TEST_F(TimerTest, CountdownFiresOnTheUpdateThatPassesItsTimeStrictly) {
  int calls = 0;
  Timer::Countdown(1, [&] { ++calls; });
  h.app->runFrames(4);  // 1.0 s: not yet, the test is strict
  EXPECT_EQ(calls, 0);
  h.app->step();  // 1.25 s
  EXPECT_EQ(calls, 1);
  h.app->runFrames(8);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Timer::TimerManager::workingCount(), 0u);  // released itself
  EXPECT_EQ(Timer::TimerManager::freeCount(), 1u);
}

TEST_F(TimerTest, RepeaterKeepsTheRemainderOfEachInterval) {
  h.backend->setFrameLength(0.3);
  std::vector<std::int64_t> firedAt;
  Timer& timer = Timer::Repeater(0.5f, [&] { firedAt.push_back(h.app->time().frameCount()); });
  h.app->runFrames(2);  // 0.6 s: fires, remainder 0.1
  EXPECT_NEAR(timer.TimePassed, 0.1f, 1e-5f);
  h.app->runFrames(2);  // 0.1 + 0.3 + 0.3 = 0.7: fires, remainder 0.2
  EXPECT_EQ(firedAt, (std::vector<std::int64_t>{2, 4}));
  EXPECT_NEAR(timer.TimePassed, 0.2f, 1e-5f);
  EXPECT_NEAR(timer.TimeLeft, 0.3f, 1e-5f);
  EXPECT_NEAR(timer.TimePassedTotal, 1.2f, 1e-5f);
}

TEST_F(TimerTest, RepeaterParamHandsOverItsParameters) {
  std::vector<int> got;
  Timer::RepeaterParam(
      0.2f, [&](const std::vector<std::any>& p) { got.push_back(std::any_cast<int>(p.at(0))); },
      {std::any(7)});
  h.app->runFrames(2);
  EXPECT_EQ(got, (std::vector<int>{7, 7}));
}

TEST_F(TimerTest, APausedTimerKeepsItsTimes) {
  int calls = 0;
  Timer& timer = Timer::Countdown(1, [&] { ++calls; });
  h.app->runFrames(3);  // 0.75 s
  timer.Pause();
  h.app->runFrames(10);
  EXPECT_FLOAT_EQ(timer.TimePassed, 0.75f);
  EXPECT_EQ(calls, 0);
  timer.Unpause();
  h.app->runFrames(1);
  EXPECT_EQ(calls, 0);
  h.app->runFrames(1);  // 1.25 s of unpaused time
  EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, IgnoringTheTimeScaleUsesTheUnscaledStep) {
  int scaled = 0;
  int unscaled = 0;
  Timer::Countdown(0.5f, [&] { ++scaled; });
  Timer::Countdown(0.5f, [&] { ++unscaled; }).SetIgnoreTimeScale(true);
  h.app->time().setTimeScale(0);
  h.app->runFrames(4);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
}

TEST_F(TimerTest, ATimerReleasedDuringAPassIsSkippedThenHandedOutAgain) {
  int secondCalls = 0;
  Timer* second = nullptr;
  Timer& first = Timer::Repeater(0.1f, [&] { second->Destroy(); });
  second = &Timer::Repeater(0.1f, [&] { ++secondCalls; });
  h.app->step();
  EXPECT_EQ(secondCalls, 0);  // released by the first before its turn in the same pass
  EXPECT_EQ(Timer::TimerManager::workingCount(), 1u);
  EXPECT_TRUE(second->WasDestroyed);

  int reusedCalls = 0;
  first.Destroy();
  Timer& reused = Timer::Countdown(0.3f, [&] { ++reusedCalls; });
  EXPECT_TRUE(&reused == second || &reused == &first);  // from the free list, not new
  h.app->step();  // 0.25: one update only, even though it was released since the last pass
  EXPECT_FLOAT_EQ(reused.TimePassed, 0.25f);
  h.app->step();
  EXPECT_EQ(reusedCalls, 1);
}

TEST_F(TimerTest, ATimerHandedOutAgainStartsCleanOfItsPreviousOwner) {
  int previousOwnerUpdates = 0;
  Timer& first = Timer::Repeater(0.1f, [] {});
  first.SetIgnoreTimeScale(true);
  first.DontDisposeOnComplete = true;
  first.OnUpdate = [&] { ++previousOwnerUpdates; };
  first.Destroy();
  h.app->step();

  int calls = 0;
  Timer& reused = Timer::Countdown(0.3f, [&] { ++calls; });
  ASSERT_EQ(&reused, &first);
  EXPECT_EQ(reused.type, Timer::TimeDeltaType::TimeScaleDependent);
  EXPECT_FALSE(reused.DontDisposeOnComplete);
  h.app->time().setTimeScale(0);
  h.app->runFrames(4);
  EXPECT_EQ(calls, 0);  // a scaled timer again: time stands still for it
  h.app->time().setTimeScale(1);
  h.app->runFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(previousOwnerUpdates, 0);
  EXPECT_EQ(Timer::TimerManager::workingCount(), 0u);  // released itself on completing
}

TEST_F(TimerTest, AZeroIntervalRepeaterFiresEveryUpdate) {
  int calls = 0;
  Timer::Repeater(0, [&] { ++calls; });
  h.app->runFrames(5);
  EXPECT_EQ(calls, 5);
}

TEST_F(TimerTest, HelperIsCreatedOnDemandAndTimersWaitAcrossSceneChanges) {
  int calls = 0;
  Timer& timer = Timer::Repeater(0.2f, [&] { ++calls; });
  ASSERT_NE(h.app->scenes().activeScene().findRoot("TimerHelper"), nullptr);
  h.app->runFrames(2);
  EXPECT_EQ(calls, 2);
  h.app->scenes().loadScene("Other");
  h.app->step();  // the switch happens at the end of this frame
  const int before = calls;
  const float waited = timer.TimePassed;
  h.app->runFrames(5);
  EXPECT_EQ(calls, before);  // no helper in the new scene: the timer waits, unchanged
  EXPECT_EQ(timer.TimePassed, waited);
  Timer::Countdown(5, [] {});  // the next factory call brings a new helper
  h.app->runFrames(2);
  EXPECT_GT(calls, before);
  EXPECT_NE(timer.TimePassed, waited);

  TimerHelper::instance().UpdateViewer = true;
  Timer::KillAll();
  h.app->step();
  EXPECT_EQ(TimerHelper::instance().viewer.WorkingTimers, 0);
  EXPECT_EQ(TimerHelper::instance().viewer.AllTimers, 2);
}

}  // namespace
}  // namespace game
