// BackToMenuButton: the same way back to the main menu as ExitButton, on a button that keeps the
// face its scene gave it.
#pragma once

#include "game/menus/scene_change_button.h"

namespace game {

class BackToMenuButton : public SceneChangeButton {
 public:
  /// Seconds from the press to the scene change.
  static constexpr double DELAY = 0.75;

  /// Logs "Back To Menu Button Action", plays BACK, fades out; after DELAY writes 1 to
  /// SETTINGS_BACK_FROM_LEVEL and loads "MainMenu".
  void backToMenuButtonAction();

 protected:
  void prepareFace() override;
  void onPress() override { backToMenuButtonAction(); }
};

}  // namespace game
