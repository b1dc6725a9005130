// GameState: the record of the game being played, owned by the game scene controller and
// shared with the judge.
#pragma once

#include <cstdint>

#include "game/gameplay/constants.h"
#include "game/gameplay/gameplay_enums.h"

namespace game {

class GameState {
 public:
  int32_t initialNumberOfLives = Constants::DEFAULT_NUMBER_OF_LIVES;  ///< hearts at the start
  float currentBPM = 100;                                             ///< tempo of the last beat
  float currentBeatDuration = 0.6f;                                   ///< seconds, 60 / currentBPM
  float currentAnimationDuration = 0.1f;  ///< seconds, 12.5 / currentBPM once beats arrive
  float lastBeatTimeStamp = 0;            ///< seconds, time of the last beat event
  PlayerLevel playerLevel = PlayerLevel::PLAYER_LEVEL_1;
  Orientation currentOrientation = Orientation::LANDSCAPE;
  bool gamePaused = false;
  bool levelComplete = false;
  bool gameOver = false;
};

}  // namespace game
