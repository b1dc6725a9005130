/*
 * Two table walks that always yield a row, falling back to the last one when the screen exceeds
 * every entry.
 */
#include "game/foundation/asset_classes.h"

#include <cstdlib>

namespace game {

const AssetType& chooseAssetType(int longSide, int shortSide) {
  for (const AssetType& t : ASSET_TYPES) {
    if (t.longScreenDimension == longSide && t.shortScreenDimension == shortSide)
      return t;
  }
  for (const AssetType& t : ASSET_TYPES) {
    if (t.longScreenDimension >= longSide && t.shortScreenDimension >= shortSide)
      return t;
  }
  return ASSET_TYPES.back();
}

const ResolutionClass& chooseResolutionClass(int shortSide) {
  for (std::size_t i = 0; i < RESOLUTION_CLASSES.size(); ++i) {
    const ResolutionClass& c = RESOLUTION_CLASSES[i];
    if (c.width < shortSide)
      continue;
    if (c.width == shortSide || i == 0)
      return c;
    // A short side of 1200 is 120 from 1080 and 240 from 1440, so 1080 wins; 1260 is 180 from
    // both, and the strict comparison gives 1440.
    const ResolutionClass& smaller = RESOLUTION_CLASSES[i - 1];
    return std::abs(shortSide - smaller.width) < std::abs(c.width - shortSide) ? smaller : c;
  }
  return RESOLUTION_CLASSES.back();
}

}  // namespace game
