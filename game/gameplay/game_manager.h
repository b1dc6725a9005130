// GameManager: how the move judge reports to the game scene controller (and how the game-over
// overlay asks it to continue).
#pragma once

namespace game {

class GameManager {
 public:
  virtual ~GameManager() = default;
  virtual void gameOver() = 0;
  virtual void levelComplete() = 0;
  virtual void finishLineJustReached() = 0;
  virtual void resumeFromGameOver() = 0;
  virtual void addDiamond() = 0;
};

}  // namespace game
