// TutorialDelegate: how the tutorial run tells its scene that the player has learnt the movement.
#pragma once

namespace game {

class TutorialDelegate {
 public:
  virtual ~TutorialDelegate() = default;
  /// The pass condition was met; called once, after the run's closing delay.
  virtual void tutorialComplete() = 0;
};

}  // namespace game
