// SceneChangeButton: what the exit, retry and back-to-menu buttons share. Each is placed on an
// object with an engine::ui::Button, whose press it takes when it starts; a press logs a line,
// plays a sound, starts the scene's fade and changes scene after a fixed wait. One change per
// scene: a press while any of these buttons' changes waits in the same scene does nothing, so a
// player who taps twice does not start a second scene load.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/foundation/audio_node_library.h"

namespace engine::ui {
class Animator;
}  // namespace engine::ui

namespace game {

class SceneChangeButton : public engine::Component {
 public:
  /// The fade of the button's scene; the press sets its trigger "fadeOut". May stay unset.
  engine::Ref<engine::ui::Animator> animator;

  /// True once a scene-changing button of this button's scene was pressed.
  bool sceneChangePending() const;

 protected:
  void start() override;
  /// Puts the button's face on, when it starts.
  virtual void prepareFace() {}
  /// The button's action.
  virtual void onPress() = 0;

  /// Logs `line`, plays `sound`, sets "fadeOut" on the animator, then runs `then` `delay`
  /// seconds (scaled frame clock) later. Does nothing while a change is pending.
  void changeScene(std::string_view line, SoundEffectId sound, double delay,
                   std::function<void()> then);

 private:
  engine::Routine afterDelay(double delay, std::function<void()> then);

  // Serials are never reused, so a change pending in an unloaded scene blocks nothing.
  static inline std::uint64_t pendingSceneSerial_ = 0;
};

}  // namespace game
