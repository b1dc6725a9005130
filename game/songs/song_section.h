// SongSection: one section of a song's chart as stored in its song file.
// SongDataMapper expands the sections into the chart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/gameplay/motion_control.h"

namespace game {

class SongSection {
 public:
  static inline const std::string TYPE_SCRIPTED = "scripted";
  static inline const std::string TYPE_RANDOMIZED = "randomized";
  static inline const std::string TYPE_LOOP = "loop";

  std::string type;                           ///< "scripted", "randomized" or "loop"
  int32_t beatNumberStart = 0;                ///< first beat of the section
  int32_t numberOfBeats = 0;                  ///< read and kept; unused by the chart builder
  int32_t difficulty = 0;                     ///< read and kept; unused by the chart builder
  int32_t numberOfLoops = 0;                  ///< loop section: how many times its entries repeat
  std::vector<MotionControl> motionControls;  ///< `timestamp` is never read from a file
};

}  // namespace game
