// ScenePlay: "TutorialScene" opened in a headless game on a capable device, with the helpers
// that play it: the next target, the tutorial clock, and forward flicks as the phone reports
// them (gravity included) at the targets' times.
#pragma once

#include <string>

#include "game/tutorial/scene/tutorial_view_controller.h"
#include "tests/game/support/game_world.h"

namespace game {

class ScenePlay {
 public:
  explicit ScenePlay(GameWorldDef def = capableDevice()) : world(def) {}

  static GameWorldDef capableDevice();

  /// Opens the scene on `tutorialId` and runs until the practice has started; false if it
  /// did not.
  bool open(const std::string& tutorialId);
  TutorialGameManager& run() { return *controller->tutorialGameManager; }
  /// The earliest target not yet judged, or null.
  const ScrollingNode* nextTarget();
  /// Runs until the tutorial clock is about to reach `time` (seconds).
  void runUntilTutorialTime(double time);
  /// A forward flick reaching the game in the next frame.
  void flickForward();
  /// Flicks at the next target's time; whether it was hit.
  bool hitNextTarget();

  GameWorld world;
  TutorialViewController* controller = nullptr;
};

}  // namespace game
