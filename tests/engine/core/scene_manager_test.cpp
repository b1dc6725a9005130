// Scene loading: at once, in the background with held activation, persistence, unknown names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;

// Shared by the Sleeper components and outlives each test, so SetUp empties it.
std::vector<std::string> journal;

// The game's deferred-action host in miniature: the one per live scene, a second one removes
// its own object in awake.
struct SingletonHost : Component {
  void awake() override {
    for (SingletonHost* other : app().scenes().findObjectsOfType<SingletonHost>()) {
      // The search can return this component too, which must not count as a second host.
      if (other != this) {
        object().destroy();
        return;
      }
    }
  }
};

struct Sleeper : Component {
  void awake() override { journal.push_back("awake"); }
  void start() override { journal.push_back("start"); }
  // Started by the scene's builder and not by start(), so the test can see that a routine begun
  // while loading is held back as well.
  Routine count() {
    for (;;) {
      journal.push_back("routine");
      co_await nextFrame();
    }
  }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    scenes().registerScene("A", [] { SceneObject::create("FromA"); });
    // Each builder in the vector is one slice of a background load, so this scene takes three
    // frames to build.
    scenes().registerScene(
        "Sliced", std::vector<SceneManager::Builder>{[] { SceneObject::create("Slice1"); },
                                                     [] { SceneObject::create("Slice2"); },
                                                     [] { SceneObject::create("Slice3"); }});
  }
  SceneManager& scenes() { return h.app->scenes(); }
  HeadlessApp h = makeHeadlessApp();
};

TEST_F(SceneManagerTest, LoadSwitchesAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  Ref<SceneObject> old = SceneObject::create("Old").ref();
  SceneObject& keeper = SceneObject::create("Keeper");
  SceneObject& keptChild = SceneObject::create("KeptChild", &keeper);
  keptChild.dontDestroyOnLoad();  // keeps its whole root
  scenes().loadScene("A");
  // loadScene only records the request. The current scene stays usable for the rest of the frame,
  // and the switch happens inside the next step.
  EXPECT_TRUE(old.alive());
  h.app->step();
  EXPECT_FALSE(old.alive());
  EXPECT_EQ(scenes().activeScene().name(), "A");
  EXPECT_NE(scenes().activeScene().findRoot("FromA"), nullptr);
  EXPECT_TRUE(keeper.alive());
  // The mark was set on the child, yet the root is what moved to the persistent scene, and the
  // child went with it.
  EXPECT_EQ(scenes().persistentScene().findRoot("Keeper"), &keeper);
}

TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndIgnored) {
  LogCapture capture;
  scenes().loadScene("Nowhere");
  EXPECT_EQ(scenes().loadSceneAsync("Nowhere"), nullptr);
  h.app->step();
  // One line from each call: the plain load and the background load both report the unknown name,
  // and the latter also returns null.
  EXPECT_EQ(capture.count("\"Nowhere\""), 2);
  EXPECT_EQ(scenes().activeScene().name(), "");
}

TEST_F(SceneManagerTest, BackgroundLoadShowsOneProgressValuePerSliceAndWaitsForActivation) {
  Ref<SceneObject> old = SceneObject::create("Old").ref();
  auto load = scenes().loadSceneAsync("Sliced");
  ASSERT_NE(load, nullptr);
  // Set before the first step, so the load cannot activate by itself once its last slice is built.
  load->setAllowSceneActivation(false);
  std::vector<float> progress{load->progress()};
  for (int frame = 0; frame < 5; ++frame) {
    h.app->step();
    progress.push_back(load->progress());
  }
  // Building fills the first 0.9 of the progress, 0.3 for each of the three slices. It then stays
  // at 0.9 while activation is held back, and reaches 1.0 when the scene is activated.
  EXPECT_THAT(progress, ElementsAre(FloatEq(0.0f), FloatEq(0.3f), FloatEq(0.6f), FloatEq(0.9f),
                                    FloatEq(0.9f), FloatEq(0.9f)));
  EXPECT_FALSE(load->isDone());
  EXPECT_TRUE(old.alive());  // the loading scene's objects stay out of the active scene
  EXPECT_EQ(scenes().activeScene().findRoot("Slice1"), nullptr);

  load->setAllowSceneActivation(true);
  // With the slices already built, a single frame is enough to switch scenes and finish the load.
  h.app->step();
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_FALSE(old.alive());
  EXPECT_EQ(scenes().activeScene().name(), "Sliced");
  EXPECT_NE(scenes().activeScene().findRoot("Slice3"), nullptr);
}

TEST_F(SceneManagerTest, BackgroundSceneWakesStartsAndRunsRoutinesOnlyOnceActivated) {
  scenes().registerScene("Hosted",
                         std::vector<SceneManager::Builder>{
                             [] { SceneObject::create("Host").addComponent<SingletonHost>(); },
                             [] {
                               auto& s = SceneObject::create("Sleeper").addComponent<Sleeper>();
                               // In a running scene the first step would happen inside this call.
                               // Here the scene is still loading, so the step waits until after
                               // activation.
                               s.startRoutine(s.count());
                             }});
  Ref<SceneObject> oldHost = SceneObject::create("OldHost").ref();
  // This host is alive in the old scene while the new one loads. If the new host woke before the
  // old scene was gone, it would find this one and destroy its own object.
  oldHost->addComponent<SingletonHost>();
  auto load = scenes().loadSceneAsync("Hosted");
  load->setAllowSceneActivation(false);
  h.app->runFrames(5);
  // Five frames are more than the two slices need, so an empty journal means the finished scene is
  // being held and not that it is still being built.
  EXPECT_THAT(journal, ::testing::IsEmpty());

  load->setAllowSceneActivation(true);
  h.app->step();  // activated at the end of this frame: the old scene goes, then the new wakes
  EXPECT_THAT(journal, ElementsAre("awake"));
  h.app->step();
  // The frame after activation runs start first and then the routine's first step.
  EXPECT_THAT(journal, ElementsAre("awake", "start", "routine"));
  EXPECT_FALSE(oldHost.alive());
  SceneObject* host = scenes().activeScene().findRoot("Host");
  ASSERT_NE(host, nullptr);
  EXPECT_NE(host->getComponent<SingletonHost>(), nullptr);
}

TEST_F(SceneManagerTest, ActivationCallbacksSeeEachNewSceneBuilt) {
  std::vector<std::string> seen;
  const int id = scenes().addActivationCallback([&](Scene& scene) {
    // The object count shows that the callback runs after the builders: called too early, it would
    // note an empty scene.
    seen.push_back(scene.name() + (scene.objectCount() > 0 ? " built" : " empty"));
  });
  scenes().loadScene("A");
  h.app->step();
  scenes().loadSceneAsync("Sliced");
  // These three frames build the three slices. Activation takes the fourth, so the callback has
  // not been called again yet.
  h.app->runFrames(3);
  EXPECT_THAT(seen, ElementsAre("A built"));
  h.app->step();
  EXPECT_THAT(seen, ElementsAre("A built", "Sliced built"));
  scenes().removeActivationCallback(id);
  scenes().loadScene("A");
  h.app->step();
  // After the removal another load leaves the list as it was.
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(SceneManagerTest, SceneChangeDropsPendingRoutines) {
  struct Waiter : Component {
    bool* ran;
    explicit Waiter(bool* r) : ran(r) {}
    void start() override { startRoutine(later()); }
    Routine later() {
      co_await waitForSeconds(1.0);
      *ran = true;
    }
  };
  bool ran = false;
  SceneObject::create().addComponent<Waiter>(&ran);
  h.app->step();
  // The routine is pending at this point, so the later count of zero comes from the scene change.
  EXPECT_EQ(h.app->routines().count(), 1u);
  scenes().loadScene("A");
  h.app->runFrames(120);
  EXPECT_FALSE(ran);
  // The count tells a dropped routine from one that is merely still waiting, which the flag alone
  // could not.
  EXPECT_EQ(h.app->routines().count(), 0u);
}

}  // namespace
}  // namespace engine
