// The screen's picture folders: exact and "at least as large" reference screens, and the
// nearest resolution class with its bounds and its tie rule.
#include <gtest/gtest.h>

#include "game/foundation/asset_classes.h"

namespace game {
namespace {

TEST(AssetClassesTest, ReferenceScreen) {
  const struct {
    int longSide, shortSide;
    std::string_view folder, suffix;
  } cases[] = {
      {1136, 640, SUBFOLDER_IPHONE_5, "@2x"},   // exact
      {1280, 720, SUBFOLDER_IPHONE_6, "@2x"},   // the first row large enough on both sides
      {2340, 1080, SUBFOLDER_IPHONE_X, "@3x"},  // 1920 is too short for the long side
      {1920, 1080, SUBFOLDER_IPHONE_6_PLUS, "@3x"}, {2048, 1536, SUBFOLDER_IPAD_PRO_12, "@3x"},
      {3000, 2100, SUBFOLDER_IPAD_PRO_12, "@3x"},  // larger than every row
  };
  for (const auto& c : cases) {
    const AssetType& t = chooseAssetType(c.longSide, c.shortSide);
    EXPECT_EQ(t.assetSubfolderName, c.folder) << c.longSide << "x" << c.shortSide;
    EXPECT_EQ(t.assetSuffix, c.suffix) << c.longSide << "x" << c.shortSide;
  }
}

TEST(AssetClassesTest, ResolutionClassIsTheNearestWithinTheBounds) {
  const struct {
    int shortSide;
    std::string_view folder;
  } cases[] = {
      {480, SUBFOLDER_720},   {720, SUBFOLDER_720},   {899, SUBFOLDER_720},
      {900, SUBFOLDER_1080},  // a tie goes to the larger
      {1080, SUBFOLDER_1080}, {1200, SUBFOLDER_1080}, {1260, SUBFOLDER_1440},
      {1440, SUBFOLDER_1440}, {2000, SUBFOLDER_2160}, {2400, SUBFOLDER_2160},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chooseResolutionClass(c.shortSide).folder, c.folder) << c.shortSide;
}

}  // namespace
}  // namespace game
