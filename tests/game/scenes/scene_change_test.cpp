// A scene replaced in the middle of its animations: its tweens (bound to its objects, through the
// renderer's bindings, or bound to nothing and capturing its components) and its listeners on a
// persistent event never run again once the next scene is in. Under the sanitizer build this
// is also the proof that nothing touches a freed object.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/event.h"
#include "game/scenes/register_game.h"
#include "game/scenes/sensor_check_scene.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

// Calls that reached a component of the first scene, counted outside it.
int callsIntoOldScene = 0;

class Animated final : public engine::Component {
 public:
  float value = 0;
  void touch(float v) {
    value = v;
    ++callsIntoOldScene;
  }
};

class Bus final : public engine::Component {
 public:
  engine::ui::Event<float> changed;
};

TEST(SceneChange, TweensAndListenersOfAReplacedSceneNeverRunAgain) {
  GameWorld world;
  ASSERT_TRUE(world.open(SAMPLE_SCENE));
  engine::SceneObject& busObject = engine::SceneObject::create("Bus");
  busObject.dontDestroyOnLoad();
  Bus& bus = busObject.addComponent<Bus>();

  engine::SceneObject& object = engine::SceneObject::create("Animated");
  Animated* animated = &object.addComponent<Animated>();
  auto& sprite = object.addComponent<engine::SpriteRenderer>();
  engine::tween::to(0.0f, 1.0f, 2.0f, [animated](float v) { animated->touch(v); });
  engine::tween::to(0.0f, 1.0f, 2.0f, [animated](float v) {
    animated->touch(v);
  }).setTarget(object);
  engine::tween::localMove(object, {5, 0, 0}, 2.0f).onUpdate([animated] { animated->touch(0); });
  engine::fadeTo(sprite, 0.0f, 2.0f);
  engine::materialFloatTo(sprite, "_Glow", 1.0f, 2.0f);
  bus.changed.addListener(*animated, [animated](float v) { animated->touch(v); });

  world.app().runFrames(10);
  bus.changed.invoke(1);
  ASSERT_GT(callsIntoOldScene, 10) << "the animations were running before the change";

  ASSERT_TRUE(world.open(SENSOR_CHECK_SCENE, 1));
  const int before = callsIntoOldScene;
  world.app().runFrames(150);
  bus.changed.invoke(2);
  EXPECT_EQ(callsIntoOldScene, before);
  EXPECT_EQ(bus.changed.listenerCount(), 0);
}

}  // namespace
}  // namespace game
