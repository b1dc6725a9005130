// ColorScheme: one per musical mood of a song section. The names are labels;
// the colours they yield come from the current ColorSet (see colors.h).
#pragma once

#include <cstdint>

namespace game {

enum class ColorScheme : int32_t {
  COLOR_GREEN = 0,
  COLOR_BLUE = 1,
  COLOR_RED = 2,
  COLOR_PURPLE = 3
};

}  // namespace game
