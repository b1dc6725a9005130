// Routines: the four waits, the first step inside the start call, host destruction.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/platform/headless/headless.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// An empty component, there to own the routines under test.
struct Host : Component {};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.backend->setFrameLength(0.25);
    // The render entry splits each frame in the journal: what stands before it ran in an earlier
    // stage, what follows it ran after rendering.
    h.app->addStageCallback(Stage::RENDER, [this] { note("render"); });
  }
  // Prefixes the frame number, so one comparison checks both the order and the frame of each
  // entry.
  void note(const std::string& what) {
    journal.push_back(std::to_string(h.app->time().frameCount()) + ":" + what);
  }
  HeadlessApp h = makeHeadlessApp();
  // Members are built in declaration order, so h must stay above host: the App has to exist before
  // an object is created in it.
  Host& host = SceneObject::create("Host").addComponent<Host>();
  std::vector<std::string> journal;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
  // A lambda coroutine reads its captures through the closure object and does not copy them into
  // its frame. The closure is therefore a named local that is still there when the routine
  // resumes; a temporary would be gone by then.
  auto routine = [this]() -> Routine {
    note("first");
    co_await nextFrame();
    note("second");
  };
  host.startRoutine(routine());
  EXPECT_THAT(journal, ElementsAre("0:first"));
  h.app->runFrames(2);
  EXPECT_THAT(journal, ElementsAre("0:first", "1:second", "1:render", "2:render"));
}

TEST_F(RoutineTest, SecondsWaitsEndInTheFirstFrameWhoseClockHasReachedThem) {
  // Parameters, unlike captures, are copied into the coroutine frame, so each of the three
  // routines keeps its own seconds and label.
  auto wait = [this](double seconds, std::string label) -> Routine {
    co_await waitForSeconds(seconds);
    note(label);
  };
  h.app->step();  // frame 1, t = 0.25
  journal.clear();
  host.startRoutine(wait(0, "zero"));
  host.startRoutine(wait(0.5, "half"));
  // The waits count from t = 0.25: 0.5 s ends at 0.75, in frame 3, and 0.6 s at 0.85, so it
  // resumes in frame 4 at t = 1.0. Zero seconds still waits for the next frame.
  host.startRoutine(wait(0.6, "more"));
  h.app->runFrames(4);  // t = 0.5, 0.75, 1.0, 1.25
  EXPECT_THAT(journal, ElementsAre("2:zero", "2:render", "3:half", "3:render", "4:more", "4:render",
                                   "5:render"));
}

TEST_F(RoutineTest, ScaledSecondsStopWhileTimeIsFrozen) {
  bool done = false;
  auto wait = [&]() -> Routine {
    co_await waitForSeconds(0.5);
    done = true;
  };
  host.startRoutine(wait());
  h.app->time().setTimeScale(0);
  h.app->runFrames(10);
  EXPECT_FALSE(done);
  h.app->time().setTimeScale(1);
  // The ten frozen frames counted for nothing, so the full 0.5 s is still to run: two frames of
  // 0.25 s.
  h.app->runFrames(2);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterRenderingInTheSameFrame) {
  auto routine = [this]() -> Routine {
    co_await waitForEndOfFrame();
    note("end");
    co_await waitForEndOfFrame();  // started during the end-of-frame pass: the next frame's
    note("end again");
  };
  // The callback runs in each frame, so the flag kept inside the lambda lets it start the routine
  // once only. Starting it here, before rendering, lets the first wait end in the same frame.
  h.app->addStageCallback(Stage::AFTER_UPDATE, [&, started = false]() mutable {
    if (!started)
      host.startRoutine(routine());
    started = true;
  });
  h.app->runFrames(2);
  EXPECT_THAT(journal, ElementsAre("1:render", "1:end", "2:render", "2:end again"));
}

TEST_F(RoutineTest, WaitingOnAnotherRoutineResumesInTheFrameItEnds) {
  auto inner = [this]() -> Routine {
    co_await waitForSeconds(0.5);
    note("inner done");
  };
  auto outer = [&, this]() -> Routine {
    // The outer routine's first step runs inside its own start call, so this start is nested in
    // another one. The inner wait ends at t = 0.5, in frame 2.
    RoutineHandle other = host.startRoutine(inner());
    co_await other;
    note("outer resumed");
    RoutineHandle finished = other;  // already over: waits one frame
    co_await finished;
    note("outer again");
  };
  host.startRoutine(outer());
  h.app->runFrames(3);
  EXPECT_THAT(journal, ElementsAre("1:render", "2:inner done", "2:outer resumed", "2:render",
                                   "3:outer again", "3:render"));
}

TEST_F(RoutineTest, DestroyingTheHostStopsItsRoutinesSilently) {
  int steps = 0;
  bool destructed = false;
  struct Flag {
    bool* f;
    ~Flag() { *f = true; }
  };
  auto forever = [&]() -> Routine {
    // The loop never ends, so this local is destroyed only when the coroutine frame itself is; the
    // flag shows that the frame was released.
    Flag flag{&destructed};
    for (;;) {
      ++steps;
      co_await nextFrame();
    }
  };
  host.startRoutine(forever());
  h.app->runFrames(3);
  // One step inside the start call and one in each of the three frames.
  EXPECT_EQ(steps, 4);
  host.object().destroy();
  h.app->runFrames(3);
  EXPECT_EQ(steps, 4);
  EXPECT_TRUE(destructed);  // the routine's locals are released
  EXPECT_EQ(h.app->routines().count(), 0u);
}

TEST_F(RoutineTest, StoppedRoutinesNeverResume) {
  int steps = 0;
  auto forever = [&]() -> Routine {
    for (;;) {
      ++steps;
      co_await nextFrame();
    }
  };
  RoutineHandle handle = host.startRoutine(forever());
  host.startRoutine(forever());
  h.app->step();
  host.stopRoutine(handle);
  EXPECT_TRUE(handle.done());
  h.app->runFrames(2);
  EXPECT_EQ(steps, 4 + 2);  // both ran at the start and in frame 1; then only the second
  host.stopAllRoutines();
  h.app->runFrames(2);
  EXPECT_EQ(steps, 6);
}

TEST_F(RoutineTest, HandleStopEndsTheRoutineFromOutsideOrFromInside) {
  int outsideSteps = 0;
  int insideSteps = 0;
  RoutineHandle self;
  auto outside = [&]() -> Routine {
    for (;;) {
      ++outsideSteps;
      co_await nextFrame();
    }
  };
  auto inside = [&]() -> Routine {
    for (;;) {
      ++insideSteps;
      // The first step ran before startRoutine returned and set self, so the earliest step that
      // can use the handle is the second. Stopping from inside does not cut the step short: it
      // runs on to its next wait and is not resumed.
      if (insideSteps == 2)
        self.stop();
      co_await nextFrame();
    }
  };
  RoutineHandle handle = host.startRoutine(outside());
  self = host.startRoutine(inside());
  // A stop counts as an end for those waiting: handle is stopped after frame 1, and the waiter
  // resumes in frame 2.
  auto waiter = [&, this]() -> Routine {
    co_await handle;
    note("waiter resumed");
  };
  host.startRoutine(waiter());
  h.app->step();
  handle.stop();
  EXPECT_TRUE(handle.done());
  h.app->runFrames(3);
  EXPECT_EQ(outsideSteps, 2);  // at the start and in frame 1
  EXPECT_EQ(insideSteps, 2);
  EXPECT_TRUE(self.done());
  EXPECT_THAT(journal, ::testing::Contains("2:waiter resumed"));
  EXPECT_EQ(h.app->routines().count(), 0u);
  RoutineHandle().stop();  // an empty handle: nothing to stop
}

}  // namespace
}  // namespace engine
