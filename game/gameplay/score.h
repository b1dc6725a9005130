// Score: the hearts and accuracy of a song result.
#pragma once

#include <cstdint>

namespace game {

class Score {
 public:
  Score(int32_t hearts, float accuracy) : hearts(hearts), accuracy(accuracy) {}

  int32_t hearts = 0;  ///< hearts left at the end of a song, 0 to 3
  float accuracy = 0;  ///< 0 to 1
};

}  // namespace game
