// ExitButton: leaves a song's screens for the main menu, with the back sound and the fade.
#pragma once

#include "engine/core/ref.h"
#include "game/menus/scene_change_button.h"

namespace engine::ui {
class Image;
}  // namespace engine::ui

namespace game {

class ExitButton : public SceneChangeButton {
 public:
  /// Seconds from the press to the scene change.
  static constexpr double DELAY = 0.75;

  /// The button's image; it gets the picture "backButton" when the button starts.
  engine::Ref<engine::ui::Image> button;

  /// Logs "Exit Button Action", plays BACK, fades out; after DELAY writes 1 to
  /// SETTINGS_BACK_FROM_LEVEL (the menu opens where the player left it) and loads "MainMenu".
  void exitButtonAction();

 protected:
  void prepareFace() override;
  void onPress() override { exitButtonAction(); }
};

/// The wait's end of the exit and back-to-menu buttons: the flag, then the menu.
void returnToMainMenu();

}  // namespace game
