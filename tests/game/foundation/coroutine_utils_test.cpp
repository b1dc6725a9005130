// Deferred actions: timing of AsyncAfter and Async, the host rules, scene changes, DelayDestroy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/platform/headless/headless.h"
#include "game/foundation/coroutine_utils.h"
#include "game/foundation/singleton_scene_object.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// Checks when deferred actions run by writing each event into a journal stamped with the frame
// number, so the order inside a frame and the frame itself are compared together. A render
// callback adds a mark to every frame, which separates work done before drawing from work done
// after it. Most actions need a live SingletonSceneObject to run on, so tests add one explicitly,
// or leave it out to see the call ignored.
class CoroutineUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A quarter second is exact in binary, so the clock reaches 0.5 and 0.75 without rounding and
    // comparisons with a delay are exact.
    h.backend->setFrameLength(0.25);
    h.app->addStageCallback(engine::Stage::RENDER, [this] { note("render"); });
    // The next scene brings its own host, because the one in the old scene goes away with that
    // scene.
    h.app->scenes().registerScene(
        "Next", [] { engine::SceneObject::create("Host").addComponent<SingletonSceneObject>(); });
  }
  void addHost() { engine::SceneObject::create("Host").addComponent<SingletonSceneObject>(); }
  void note(const std::string& what) {
    journal.push_back(std::to_string(h.app->time().frameCount()) + ":" + what);
  }
  // Declared before the app so that it is destroyed after it; the app's render callback writes
  // into this vector.
  std::vector<std::string> journal;
  engine::HeadlessApp h = engine::makeHeadlessApp();
};

TEST_F(CoroutineUtilsTest, AsyncAfterRunsInTheFirstFrameWhoseClockHasPassedTheDelay) {
  addHost();
  CoroutineUtils::AsyncAfter(0, [this] { note("zero"); });
  EXPECT_TRUE(journal.empty());  // never inside the call
  // A delay equal to the clock counts as passed: 0.5 runs in frame 2 at t = 0.5, while 0.6 has to
  // wait for frame 3 at t = 0.75.
  CoroutineUtils::AsyncAfter(0.5, [this] { note("half"); });
  CoroutineUtils::AsyncAfter(0.6, [this] { note("more"); });
  h.app->runFrames(4);  // t = 0.25, 0.5, 0.75, 1.0
  EXPECT_THAT(journal, ElementsAre("1:zero", "1:render", "2:half", "2:render", "3:more", "3:render",
                                   "4:render"));
  EXPECT_EQ(h.app->routines().count(), 0u);  // the chains have ended
}

TEST_F(CoroutineUtilsTest, AsyncRunsAtTheEndOfTheCurrentFrameAfterDrawing) {
  addHost();
  // The stage callback fires every frame, so the flag kept inside the lambda limits the request to
  // the first one. A second request would add "2:async" to the journal.
  h.app->addStageCallback(engine::Stage::AFTER_UPDATE, [this, done = false]() mutable {
    if (!done)
      CoroutineUtils::Async([this] { note("async"); });
    done = true;
  });
  h.app->runFrames(2);
  EXPECT_THAT(journal, ElementsAre("1:render", "1:async", "2:render"));
}

TEST_F(CoroutineUtilsTest, WithoutAHostNothingRunsAndNothingIsRaised) {
  bool ran = false;
  CoroutineUtils::AsyncAfter(0, [&] { ran = true; });
  CoroutineUtils::Async([&] { ran = true; });
  CoroutineUtils::StartCoroutine(CoroutineUtils::Do([&] { ran = true; }));
  h.app->runFrames(10);
  EXPECT_FALSE(ran);
  EXPECT_EQ(SingletonSceneObject::instance(), nullptr);
}

TEST_F(CoroutineUtilsTest, ASecondHostRemovesItsOwnObject) {
  engine::SceneObject& first = engine::SceneObject::create("First");
  auto& host = first.addComponent<SingletonSceneObject>();
  engine::SceneObject& second = engine::SceneObject::create("Second");
  second.addComponent<SingletonSceneObject>();
  // The duplicate is gone as soon as the component is added, before any frame runs. The check
  // after the step makes sure that its removal does not clear the pointer to the first host.
  EXPECT_FALSE(second.alive());
  EXPECT_EQ(SingletonSceneObject::instance(), &host);
  h.app->step();
  EXPECT_EQ(SingletonSceneObject::instance(), &host);
}

TEST_F(CoroutineUtilsTest, PendingClosuresAreDroppedWhenTheSceneChanges) {
  addHost();
  bool ran = false;
  CoroutineUtils::AsyncAfter(1.0, [&] { ran = true; });
  h.app->runFrames(2);  // 0.5 s
  h.app->scenes().loadScene("Next");
  // Two more seconds, well past the 0.5 s still left on the delay, so a closure that survived the
  // scene change would have run.
  h.app->runFrames(8);
  EXPECT_FALSE(ran);
  ASSERT_NE(SingletonSceneObject::instance(), nullptr);  // the new scene's own host
  CoroutineUtils::AsyncAfter(0, [&] { ran = true; });
  h.app->step();
  EXPECT_TRUE(ran);
}

TEST_F(CoroutineUtilsTest, DelayDestroyNeedsNoHost) {
  engine::SceneObject& doomed = engine::SceneObject::create("Doomed");
  // Taken before the delayed destroy, because the plain reference must not be used once the object
  // is gone.
  engine::Ref<engine::SceneObject> ref = doomed.ref();
  CoroutineUtils::DelayDestroy(doomed);
  h.app->runFrames(1);  // 0.25 s
  EXPECT_TRUE(ref.alive());
  h.app->runFrames(1);  // 0.5 s
  EXPECT_FALSE(ref.alive());
}

TEST_F(CoroutineUtilsTest, ChainRunsItsLinksOneAfterTheOther) {
  addHost();
  std::vector<engine::Routine> links;
  links.push_back(CoroutineUtils::Do([this] { note("a"); }));
  links.push_back(CoroutineUtils::DelaySeconds([this] { note("b"); }, 0.5));
  links.push_back(CoroutineUtils::WaitForEndOfFrame());
  links.push_back(CoroutineUtils::Do([this] { note("c"); }));
  CoroutineUtils::StartCoroutine(CoroutineUtils::Chain(std::move(links)));
  // The first link runs inside StartCoroutine, before any frame, unlike AsyncAfter with a zero
  // delay.
  EXPECT_THAT(journal, ElementsAre("0:a"));
  h.app->runFrames(4);
  // a waits a frame (1); b's wait starts in frame 1 and ends at t = 0.75 (3); the end-of-frame
  // link starts in frame 3's routine phase and ends after its drawing, where c follows at once.
  EXPECT_THAT(journal,
              ElementsAre("0:a", "1:render", "2:render", "3:b", "3:render", "3:c", "4:render"));
}

}  // namespace
}  // namespace game
