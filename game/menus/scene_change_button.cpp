/*
 * Runs the common sequence behind the scene-changing buttons. start() lets the subclass prepare
 * its face and then routes clicks to onPress(), which is expected to call changeScene(). That
 * claims the scene, gives feedback and leaves the actual change to a timed routine.
 */
#include "game/menus/scene_change_button.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/ui.h"
#include "game/menus/scene_fade.h"

namespace game {

bool SceneChangeButton::sceneChangePending() const {
  // The serial is static, so a press on one button also blocks the others in that scene.
  return pendingSceneSerial_ == object().scene().serial();
}

void SceneChangeButton::start() {
  prepareFace();
  if (auto* button = object().getComponent<engine::ui::Button>())
    button->onClick.addListener(*this, [this] { onPress(); });
}

void SceneChangeButton::changeScene(std::string_view line, SoundEffectId sound, double delay,
                                    std::function<void()> then) {
  if (sceneChangePending())
    return;
  pendingSceneSerial_ = object().scene().serial();
  engine::log(std::string(line));
  AudioNodeLibrary::initialize();
  AudioNodeLibrary::playNewInstanceOfSoundEffect(sound, 1);
  if (animator.alive())
    animator->setTrigger(scene_fade::FADE_OUT);
  // The timer, not the fade's end event, makes the change, so it also happens with no animator
  // set.
  startRoutine(afterDelay(delay, std::move(then)));
}

// Both parameters are taken by value, so the callback lives in the coroutine and survives the
// wait.
engine::Routine SceneChangeButton::afterDelay(double delay, std::function<void()> then) {
  co_await engine::waitForSeconds(delay);
  then();
}

}  // namespace game
