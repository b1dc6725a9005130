// Where a block of text sits: against its anchor point (world text) or inside its rectangle
// (UI labels). Row-major: upper, middle, lower; left, centre, right.
#pragma once

namespace engine {

enum class TextAnchor {
  UPPER_LEFT,
  UPPER_CENTER,
  UPPER_RIGHT,
  MIDDLE_LEFT,
  MIDDLE_CENTER,
  MIDDLE_RIGHT,
  LOWER_LEFT,
  LOWER_CENTER,
  LOWER_RIGHT,
};

}  // namespace engine
