// DevMenu: what a tap in the development menu does, until the real main menu lands: start a song
// through "LoadingScene", or a tutorial in "TutorialScene".
#pragma once

#include <array>
#include <string_view>

namespace game {

class DevMenu {
 public:
  /// The four tutorials, in the order they are taught.
  static constexpr std::array<std::string_view, 4> TUTORIAL_IDS{"poum", "tchic", "left_right",
                                                                "up"};

  /// CurrentLevel::songId := `songId`, then loads "LoadingScene".
  static void playSong(std::string_view songId);
  /// Writes `tutorialId` to SETTINGS_CURRENT_TUTORIAL_MOTION_CONTROL, then loads
  /// "TutorialScene" (while that scene does not exist the load is refused with a log line).
  static void playTutorial(std::string_view tutorialId);
};

}  // namespace game
