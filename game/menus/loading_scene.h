// LoadingScene: the screen between the menu and a game (or a tutorial). It shows a tip of the day
// while the next scene loads in the background with its activation held back, fills the first
// half of its bar with the load's progress and the second half at a fixed pace (223 frames,
// however fast the load was), then fades out; the end of the fade lets the loaded scene in.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class SceneLoad;
class SceneObject;
namespace ui {
class Animator;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class LoadingScene : public engine::Component {
 public:
  /// Where a background load with its activation held back stops.
  static constexpr float HELD_LOAD_PROGRESS = 0.9f;
  /// Share of the second half still to fill that each frame fills.
  static constexpr float SECOND_HALF_STEP = 0.0275f;
  /// The bar counts as full, and the fade starts, above this.
  static constexpr float FULL = 0.999f;

  engine::Ref<engine::SceneObject> canvas;
  engine::Ref<engine::ui::Image> splash;
  engine::Ref<engine::ui::Image> progressBackground;
  /// A horizontally filled image: its fill amount is the shown progress.
  engine::Ref<engine::ui::Image> progress;
  /// Rides on the bar's filled end; a child of the bar, whose pivot is its left end.
  engine::Ref<engine::ui::Image> knob;
  /// The scene's fade; its "onFadeComplete" calls onFadeComplete().
  engine::Ref<engine::ui::Animator> animator;
  engine::Ref<engine::ui::Text> tipText;
  engine::Ref<engine::ui::Image> tipImage;
  float currentProgress = 0;
  float progressWidth = 1673;  ///< the bar's length, canvas units
  float knobX = 20;            ///< the knob's centre sits this far behind the filled end
  /// The background load in progress; null until the scene starts (or when it could not).
  std::shared_ptr<engine::SceneLoad> game;

  /// Shows `percent` (0 to 1) on the bar and moves the knob; nothing when already shown.
  void setProgress(float percent);
  /// The fade has ended: the loaded scene may replace this one.
  void onFadeComplete();
  /// Shows a tip: [0] its picture's name (from the largest folder), [1] its sentence. A
  /// picture that cannot be found is logged and the picture hidden.
  void showTip(const std::array<std::string, 2>& tip);

 protected:
  void start() override;

 private:
  engine::Routine loadRoutine(bool goToTutorial);
  /// Sets "fadeOut" once: setting it again would restart the fade, which would never end.
  void fadeOut();

  bool fadeStarted_ = false;
};

}  // namespace game
