// AdScene: the pass-through between a finished game and its results. The player has no
// advertisement to watch here: the scene hands over to "EndGame" as it starts.
#pragma once

#include "engine/core/component.h"

namespace game {

class AdScene : public engine::Component {
 public:
  /// Loads "EndGame" (or, should that scene be missing, "MainMenu", so the player is not left
  /// on an empty screen).
  void transitionToEndGameScene();

 protected:
  void start() override { transitionToEndGameScene(); }
};

/// Loads `scene`, or with a log line `fallback` when there is no scene of that name.
void loadSceneOrFallBack(const char* scene, const char* fallback);

}  // namespace game
