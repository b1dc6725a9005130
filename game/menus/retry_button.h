// RetryButton: plays the same song again. CurrentLevel::songId still names it, so loading
// "LoadingScene" is all a retry takes.
#pragma once

#include "engine/core/ref.h"
#include "game/menus/scene_change_button.h"

namespace engine::ui {
class Image;
}  // namespace engine::ui

namespace game {

class RetryButton : public SceneChangeButton {
 public:
  /// Seconds from the press to the scene change.
  static constexpr double DELAY = 0.7;

  /// The button's image; it gets the picture "blueButton" when the button starts.
  engine::Ref<engine::ui::Image> button;

  /// Logs "Retry Button Action", plays CLICK_CONFIRM, fades out; after DELAY loads
  /// "LoadingScene".
  void retryButtonAction();

 protected:
  void prepareFace() override;
  void onPress() override { retryButtonAction(); }
};

}  // namespace game
