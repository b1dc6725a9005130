// GradientRatio: one background gradient variant; its instances and their use
// belong to the background grid.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct GradientRatio {
  std::string subfolderName;
  int32_t wUsablePercent = 0;  ///< usable share of the gradient picture's width, percent
  int32_t hUsablePercent = 0;  ///< usable share of its height, percent
};

}  // namespace game
