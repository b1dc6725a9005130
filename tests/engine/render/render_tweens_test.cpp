// The renderer's tween bindings on a headless App (no GL context needed): colour, alpha and a
// material float reach their ends from the values at the call, and die with the object.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/app.h"
#include "engine/platform/headless/headless.h"
#include "engine/render/material.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

class RenderTweensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Four frames make one second, so a tween of 1 s is halfway after two.
    h.backend->setFrameLength(0.25);
    renderer.setColor({1, 0, 0, 0.5f});
  }
  // Tweens are counted globally, so those a test leaves running must not reach the next one.
  void TearDown() override { tween::resetForTests(); }
  // Members are initialised in this order: the app has to exist before the object and its renderer
  // are created.
  HeadlessApp h = makeHeadlessApp();
  SceneObject& object = SceneObject::create("Dot");
  SpriteRenderer& renderer = object.addComponent<SpriteRenderer>();
};

TEST_F(RenderTweensTest, EachBindingGoesFromTheValueAtTheCallToItsEnd) {
  struct Case {
    const char* name;
    // A function rather than a ready Tween, so that the tween starts only after the loop has reset
    // the renderer.
    std::function<Tween()> make;
    std::function<Color()> read;
    Color half;
    Color end;
  };
  const Case cases[] = {
      {"colour",
       [&] {
         return colorTo(renderer, {0, 0, 1, 1}, 1);
       },
       [&] { return renderer.color(); },
       {0.5f, 0, 0.5f, 0.75f},
       {0, 0, 1, 1}},
      {"alpha",
       [&] { return fadeTo(renderer, 1, 1); },
       [&] { return renderer.color(); },
       {1, 0, 0, 0.75f},
       {1, 0, 0, 1}},
      {"material",
       [&] { return materialFloatTo(renderer, "_PerspectiveAmount", 2, 1); },
       [&] {
         // The float travels in the red channel, so one Color comparison serves all the cases.
         return Color{renderer.material()->getFloat("_PerspectiveAmount"), 0, 0, 0};
       },
       {1, 0, 0, 0},
       {2, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The previous case left its end values here; the halves below count from alpha 0.5, as in
    // (0.5 + 1) / 2 = 0.75.
    renderer.setColor({1, 0, 0, 0.5f});
    renderer.setMaterial(Material::perspective());
    // Only a linear ease makes the value at half time the mean of both ends.
    c.make().setEase(Ease::LINEAR);
    h.app->runFrames(2);
    EXPECT_EQ(c.read(), c.half) << c.name;
    h.app->runFrames(2);
    EXPECT_EQ(c.read(), c.end) << c.name;
    EXPECT_EQ(tween::activeCount(), 0) << c.name;
  }
}

TEST_F(RenderTweensTest, MaterialBindingGivesTheRendererItsOwnCopyOfTheDefault) {
  ASSERT_EQ(renderer.material(), Material::defaultSprite());
  // Half a second is two frames, so the tween is at its end when the checks run.
  materialFloatTo(renderer, "_Glow", 2, 0.5f);
  h.app->runFrames(2);
  EXPECT_NE(renderer.material(), Material::defaultSprite());
  EXPECT_FLOAT_EQ(renderer.material()->getFloat("_Glow"), 2);
  // The default material is shared, so a write to it would show on other sprites using it.
  EXPECT_FALSE(Material::defaultSprite()->hasProperty("_Glow"));
}

TEST_F(RenderTweensTest, TweensTargetTheRenderersObjectAndStopWhenItGoes) {
  Tween colour = colorTo(renderer, {0, 0, 1, 1}, 1);
  Tween fade = fadeTo(renderer, 0, 1);
  Tween glow = materialFloatTo(renderer, "_Glow", 2, 1);
  h.app->step();
  // One frame in, at a quarter of their second, all three tweens are still running.
  object.destroy();
  h.app->runFrames(2);  // the renderer is freed: a step now would write into freed memory
  for (const Tween* t : {&colour, &fade, &glow})
    EXPECT_FALSE(t->isActive());

  SceneObject& other = SceneObject::create("Other");
  SpriteRenderer& second = other.addComponent<SpriteRenderer>();
  colorTo(second, {}, 1);
  fadeTo(second, 0, 1);
  materialFloatTo(second, "_Glow", 1, 1);
  // The tweens were made from the renderer, yet are found by its object; no frame has run, so none
  // has ended.
  EXPECT_EQ(tween::killTweensOf(other), 3);
}

}  // namespace
}  // namespace engine
