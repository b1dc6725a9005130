// UIColors: the fixed named interface colours: hearts label, accuracy, locks,
// prices, toggles. Exact multiples of 1/255.
#pragma once

#include "engine/core/math.h"

namespace game {

class UIColors {
 public:
  static constexpr engine::Color green{79 / 255.0f, 166 / 255.0f, 107 / 255.0f, 1};
  static constexpr engine::Color orange{173 / 255.0f, 110 / 255.0f, 30 / 255.0f, 1};
  static constexpr engine::Color red{143 / 255.0f, 15 / 255.0f, 15 / 255.0f, 1};
  static constexpr engine::Color brightRed{1, 35 / 255.0f, 35 / 255.0f, 1};
  static constexpr engine::Color pink{241 / 255.0f, 77 / 255.0f, 157 / 255.0f, 1};
  static constexpr engine::Color blue{100 / 255.0f, 177 / 255.0f, 209 / 255.0f, 1};
  static constexpr engine::Color white{1, 1, 1, 1};
  static constexpr engine::Color black{0, 0, 0, 1};

  /// `color` with its alpha replaced; the other channels untouched.
  static constexpr engine::Color alpha(engine::Color color, float alpha) {
    return color.withAlpha(alpha);
  }
};

}  // namespace game
