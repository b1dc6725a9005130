// The small enumerations of the game, with their stored numeric values.
// Scoped (Direction::LEFT, MovementAnalysisResult::RESULT_OK) so LEFT or NONE stay free.
#pragma once

#include <cstdint>

namespace game {

enum class Direction : int32_t { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3, NONE = 100 };

enum class Orientation : int32_t {
  LANDSCAPE = 0,
  PORTRAIT = 1,
  PORTRAIT_UPSIDE_DOWN = 2,
  ERROR = 3
};

enum class GameplayMode : int32_t {
  GAMEPLAY_NONE = 0,
  GAMEPLAY_FRONT = 1,
  GAMEPLAY_BACK = 2,
  GAMEPLAY_LEFT = 3,
  GAMEPLAY_RIGHT = 4,
  GAMEPLAY_UP = 5,
};

enum class MovementAnalysisResult : int32_t {
  RESULT_ERROR = 0,
  RESULT_OK = 1,
  RESULT_FAILED_TOO_WEAK = 2,
  RESULT_FAILED_INVERTED = 3,
};

enum class PlayerLevel : int32_t {
  PLAYER_LEVEL_0 = 0,
  PLAYER_LEVEL_1 = 1,
  PLAYER_LEVEL_2 = 2,
  PLAYER_LEVEL_3 = 3,
  PLAYER_LEVEL_4 = 4,
  PLAYER_LEVEL_5 = 5,
  PLAYER_LEVEL_6 = 6,
  PLAYER_LEVEL_7 = 7,
  PLAYER_LEVEL_8 = 8,
  PLAYER_LEVEL_9 = 9,
  PLAYER_LEVEL_MAX = 10,
};

}  // namespace game
