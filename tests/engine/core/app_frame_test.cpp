// The App's frame: stage order, fixed steps, per-step acceleration samples, clocks, pause.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/platform/headless/headless.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Lives at namespace scope, so entries outlast a test; SetUp clears it before the next one writes.
std::vector<std::string> journal;

// Writes one journal entry per lifecycle call, so a test can compare the order of a whole frame
// with a list.
class Recorder : public Component {
 protected:
  void awake() override { journal.push_back("awake"); }
  void start() override {
    journal.push_back("start");
    startRoutine(frameRoutine());
    startRoutine(endOfFrameRoutine());
  }
  void fixedUpdate() override { journal.push_back("fixedUpdate"); }
  void update() override { journal.push_back("update"); }
  void lateUpdate() override { journal.push_back("lateUpdate"); }
  void onDestroy() override { journal.push_back("onDestroy"); }
  void onApplicationPause(bool paused) override { journal.push_back(paused ? "pause" : "resume"); }

 private:
  Routine frameRoutine() {
    for (;;) {
      // The wait comes before the push, so starting the routine writes nothing: an entry means
      // that the routine was resumed.
      co_await nextFrame();
      journal.push_back("routine");
    }
  }
  Routine endOfFrameRoutine() {
    for (;;) {
      co_await waitForEndOfFrame();
      journal.push_back("endOfFrame");
    }
  }
};

class AppFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    h.backend->setFrameLength(0.02);  // one fixed step per frame
  }
  HeadlessApp h = makeHeadlessApp();
};

TEST_F(AppFrameTest, RunsTheStagesInTheFrameOrder) {
  // The callbacks mark the stages between the component calls, which shows where the App's own
  // stages fall relative to update and lateUpdate.
  for (Stage stage : {Stage::TWEENS, Stage::RENDER, Stage::END_OF_FRAME}) {
    h.app->addStageCallback(stage, [stage] {
      journal.push_back(stage == Stage::TWEENS   ? "tweens"
                        : stage == Stage::RENDER ? "render"
                                                 : "endOfFrameStage");
    });
  }
  SceneObject& object = SceneObject::create("recorder");
  object.addComponent<Recorder>();
  EXPECT_THAT(journal, ElementsAre("awake"));

  journal.clear();
  h.app->step();
  // The routines start in start(): their first waits end in the next frame, except end of frame.
  EXPECT_THAT(journal, ElementsAre("start", "fixedUpdate", "update", "tweens", "lateUpdate",
                                   "render", "endOfFrame", "endOfFrameStage"));
  journal.clear();
  // The object is destroyed between frames. The next frame skips its updates and both routines,
  // but onDestroy still comes last, after the end-of-frame callbacks.
  object.destroy();
  h.app->step();
  EXPECT_THAT(journal, ElementsAre("tweens", "render", "endOfFrameStage", "onDestroy"));
}

TEST_F(AppFrameTest, SecondFrameResumesRoutinesAfterUpdateAndBeforeTweens) {
  h.app->addStageCallback(Stage::TWEENS, [] { journal.push_back("tweens"); });
  SceneObject::create("recorder").addComponent<Recorder>();
  h.app->step();
  // Dropping the first frame's entries leaves a frame without start, in which the routine's wait
  // for the next frame ends for the first time.
  journal.clear();
  h.app->step();
  EXPECT_THAT(journal, ElementsAre("fixedUpdate", "update", "routine", "tweens", "lateUpdate",
                                   "endOfFrame"));
}

TEST_F(AppFrameTest, FixedStepsFollowTheAccumulatedScaledTime) {
  int steps = 0;
  struct Counter : Component {
    int* steps;
    explicit Counter(int* s) : steps(s) {}
    void fixedUpdate() override { ++*steps; }
  };
  SceneObject::create().addComponent<Counter>(&steps);
  // One length is used up per frame, and the time that does not fill a 0.02 s step carries over to
  // the next frame.
  h.backend->queueFrameLengths({0.05, 0.03, 0.01, 0.01});
  const std::vector<int> expected{2, 2, 0, 1};  // 0.05 → 2 (+0.01), 0.04 → 2, 0.01, 0.02 → 1
  for (int want : expected) {
    // Counter adds through the pointer and never resets, so the count starts from zero for each
    // frame.
    steps = 0;
    h.app->step();
    EXPECT_EQ(steps, want);
  }
  // With scale 0 no scaled time accumulates, so no fixed step becomes due, while the unscaled
  // clock keeps moving.
  h.app->time().setTimeScale(0);
  steps = 0;
  h.app->runFrames(5);
  EXPECT_EQ(steps, 0);
  EXPECT_DOUBLE_EQ(h.app->time().deltaTime(), 0);
  EXPECT_GT(h.app->time().unscaledDeltaTime(), 0);
}

TEST_F(AppFrameTest, EachFixedStepSeesTheSamplesThatArrivedSinceThePreviousStep) {
  std::vector<std::vector<double>> seen;
  struct Reader : Component {
    std::vector<std::vector<double>>* seen;
    explicit Reader(std::vector<std::vector<double>>* s) : seen(s) {}
    void fixedUpdate() override {
      std::vector<double> times;
      for (const AccelerationEvent& e : input().accelerationEvents())
        times.push_back(e.time);
      seen->push_back(times);
    }
  };
  SceneObject::create().addComponent<Reader>(&seen);
  h.app->step();  // t = 0.02
  // The frame just run had a fixed step of its own, which added an entry to seen; it is dropped so
  // that the next frame's two steps stand alone.
  seen.clear();
  // The next frame lasts 0.04 s (two steps): samples split at the middle of its interval.
  for (double t : {0.025, 0.035, 0.045, 0.055})
    h.backend->queueAcceleration(t, {0, -1, 0.5f});
  // The frame covers 0.02 to 0.06 s, so its two steps meet at 0.04: the samples at 0.025 and 0.035
  // belong to the first step, 0.045 and 0.055 to the second.
  h.backend->queueFrameLengths({0.04});
  h.app->step();
  EXPECT_THAT(seen, ElementsAre(ElementsAre(0.025, 0.035), ElementsAre(0.045, 0.055)));
  EXPECT_EQ(h.app->input().acceleration(), (Vec3{0, -1, 0.5f}));
}

TEST_F(AppFrameTest, ClocksAdvanceScaledAndUnscaled) {
  h.app->runFrames(10);
  EXPECT_EQ(h.app->time().frameCount(), 10);
  EXPECT_NEAR(h.app->time().time(), 0.2, 1e-6);
  h.app->time().setTimeScale(0.5f);
  h.app->runFrames(10);
  // Ten frames at full speed give 0.2 s, and ten more at half speed add 10 * 0.02 * 0.5 = 0.1 s.
  // The unscaled clocks count 0.4 s for the same twenty frames.
  EXPECT_NEAR(h.app->time().time(), 0.3, 1e-6);
  EXPECT_NEAR(h.app->time().unscaledTime(), 0.4, 1e-6);
  EXPECT_NEAR(h.app->time().realtimeSinceStartup(), 0.4, 1e-6);
  // One stalled frame is clamped, so a hitch does not run hundreds of fixed steps.
  h.backend->queueFrameLengths({5.0});
  h.app->step();
  // The limit applies to the unscaled delta as well, not just to the scaled one.
  EXPECT_FLOAT_EQ(h.app->time().unscaledDeltaTime(), Time::MAXIMUM_DELTA_TIME);
}

// Five frames must reach 0.1 with no shortfall. Summing 0.02 as a float, which is slightly below
// 0.02, would give about 0.099999998 and push both the wait and the destroy into frame 6.
TEST_F(AppFrameTest, TwentyMillisecondFramesAddUpExactlySoTenthOfASecondWaitsEndOnTime) {
  struct Waiter : Component {
    std::int64_t* resumedIn;
    explicit Waiter(std::int64_t* r) : resumedIn(r) {}
    Routine wait() {
      co_await waitForSeconds(0.1);
      *resumedIn = time().frameCount();
    }
  };
  std::int64_t resumedIn = 0;
  SceneObject& object = SceneObject::create();
  object.addComponent<Waiter>(&resumedIn);
  auto& waiter = *object.getComponent<Waiter>();
  // Started before the first frame, so the wait counts from time 0, as does the delayed destroy
  // below.
  waiter.startRoutine(waiter.wait());
  // A Ref can still be asked whether its object is alive after the object has been freed; a plain
  // reference could not.
  Ref<SceneObject> doomed = SceneObject::create("Doomed").ref();
  doomed->destroy(0.1);
  h.app->runFrames(5);
  EXPECT_DOUBLE_EQ(h.app->time().time(), 0.1);
  EXPECT_DOUBLE_EQ(h.app->time().unscaledTime(), 0.1);
  EXPECT_EQ(resumedIn, 5);
  EXPECT_FALSE(doomed.alive());
}

TEST_F(AppFrameTest, FocusChangesReachComponents) {
  SceneObject::create().addComponent<Recorder>();
  h.app->step();
  journal.clear();
  // The change is queued in the backend and reaches the components during the next step, so each
  // change gets a step of its own.
  h.backend->queuePauseChange(true);
  h.app->step();
  h.backend->queuePauseChange(false);
  h.app->step();
  EXPECT_THAT(journal, ::testing::Contains("pause"));
  EXPECT_THAT(journal, ::testing::Contains("resume"));
  // This compares first positions only. Without a resume entry, find would return end() and the
  // comparison would still pass, so the Contains checks above are needed too.
  EXPECT_LT(std::find(journal.begin(), journal.end(), "pause") - journal.begin(),
            std::find(journal.begin(), journal.end(), "resume") - journal.begin());
}

TEST_F(AppFrameTest, RunUntilStopsAtTheConditionOrTheLimit) {
  EXPECT_TRUE(h.app->runUntil([&] { return h.app->time().frameCount() == 7; }, 100));
  EXPECT_EQ(h.app->time().frameCount(), 7);
  // The limit counts the frames of this call, not the App's total: three more frames take the
  // count from 7 to 10.
  EXPECT_FALSE(h.app->runUntil([] { return false; }, 3));
  EXPECT_EQ(h.app->time().frameCount(), 10);
}

}  // namespace
}  // namespace engine
