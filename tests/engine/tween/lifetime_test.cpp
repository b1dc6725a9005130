// Lifetimes: a tween stops with its target, and a scene change takes the tweens that had no
// target with the scene that made them, while bound ones live as long as their objects.
#include <gmock/gmock.h>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "tween_fixture.h"

namespace engine {
namespace {

TEST_F(TweenTest, ATargetDestroyedMidAnimationGetsNoFurtherSetterCall) {
  SceneObject& dot = SceneObject::create("dot");
  int calls = 0;
  Tween t = tween::to(0, 1, 1, [&](float) { ++calls; }).setTarget(dot);
  h.app->runFrames(2);
  EXPECT_EQ(calls, 2);
  dot.destroy();
  h.app->runFrames(3);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(t.isActive());
}

// What each kind of tween does across a scene change, by how the next scene is loaded.
class SceneChangeTest : public TweenTest, public ::testing::WithParamInterface<bool> {
 protected:
  struct Probe {
    Tween tween;
    int calls = 0;
    bool killed = false;
  };

  void SetUp() override {
    TweenTest::SetUp();
    h.app->scenes().registerScene("Next", [this] {
      SceneObject& fresh = SceneObject::create("Fresh");
      bind(freshTarget, tween::to(0, 1, 10, counter(freshTarget)).setTarget(fresh));
      bind(builtOwnerless, tween::to(0, 1, 10, counter(builtOwnerless)));
    });
  }
  SmallFunction<void(float)> counter(Probe& p) {
    return [&p](float) { ++p.calls; };
  }
  void bind(Probe& p, Tween t) {
    p.tween = t.onKill([&p] { p.killed = true; });
  }
  /// Loads "Next" at once or in the background; answers once it is active.
  void loadNext() {
    if (GetParam()) {
      h.app->scenes().loadSceneAsync("Next");
      ASSERT_TRUE(
          h.app->runUntil([this] { return h.app->scenes().activeScene().name() == "Next"; }, 10));
    } else {
      h.app->scenes().loadScene("Next");
      frame();
    }
  }

  Probe oldOwnerless, persistentTarget, freshTarget, builtOwnerless;
};

TEST_P(SceneChangeTest, OwnerlessTweensOfTheOldSceneGoAndBoundOnesStay) {
  SceneObject& keeper = SceneObject::create("Keeper");
  keeper.dontDestroyOnLoad();
  bind(oldOwnerless, tween::to(0, 1, 10, counter(oldOwnerless)));
  bind(persistentTarget, tween::to(0, 1, 10, counter(persistentTarget)).setTarget(keeper));
  loadNext();
  const int oldCalls = oldOwnerless.calls;
  const int keptCalls = persistentTarget.calls;
  h.app->runFrames(2);

  EXPECT_TRUE(oldOwnerless.killed);
  EXPECT_FALSE(oldOwnerless.tween.isActive());
  EXPECT_EQ(oldOwnerless.calls, oldCalls);
  for (Probe* kept : {&persistentTarget, &freshTarget, &builtOwnerless}) {
    EXPECT_FALSE(kept->killed);
    EXPECT_TRUE(kept->tween.isActive());
    EXPECT_GE(kept->calls, 2);
  }
  EXPECT_EQ(persistentTarget.calls, keptCalls + 2);
}

INSTANTIATE_TEST_SUITE_P(LoadedAtOnceOrInTheBackground, SceneChangeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Background" : "AtOnce"; });

}  // namespace
}  // namespace engine
