// The two picture folders a screen gets: a reference screen (device-class folder and file-name
// suffix, for the background pictures) and a resolution class (for sprites, the scroll-element
// atlas and the player figure). The asset loader chooses them once from the screen's sides; the
// web page makes the same choice before the game starts, to package only those folders.
#pragma once

#include <array>
#include <string_view>

namespace game {

/// One reference screen.
struct AssetType {
  std::string_view assetSubfolderName;
  std::string_view assetSuffix;
  int longScreenDimension;
  int shortScreenDimension;
};

/// One resolution class: the artwork's short and long side, and its folder.
struct ResolutionClass {
  int width;
  int height;
  std::string_view folder;
};

inline constexpr std::string_view SUBFOLDER_IPHONE_5 = "iPhone5";
inline constexpr std::string_view SUBFOLDER_IPHONE_6 = "iPhone6";
inline constexpr std::string_view SUBFOLDER_IPHONE_6_PLUS = "iPhone6Plus";
inline constexpr std::string_view SUBFOLDER_IPHONE_X = "iPhoneX";
inline constexpr std::string_view SUBFOLDER_IPAD_PRO_12 = "iPadPro12";

inline constexpr std::string_view SUBFOLDER_720 = "720";
inline constexpr std::string_view SUBFOLDER_1080 = "1080";
inline constexpr std::string_view SUBFOLDER_1440 = "1440";
inline constexpr std::string_view SUBFOLDER_2160 = "2160";

/// In the order the choice walks them.
inline constexpr std::array<AssetType, 5> ASSET_TYPES{{
    {SUBFOLDER_IPHONE_5, "@2x", 1136, 640},
    {SUBFOLDER_IPHONE_6, "@2x", 1334, 750},
    {SUBFOLDER_IPHONE_6_PLUS, "@3x", 1920, 1080},
    {SUBFOLDER_IPHONE_X, "@3x", 2436, 1125},
    {SUBFOLDER_IPAD_PRO_12, "@3x", 2732, 2048},
}};

/// From the smallest.
inline constexpr std::array<ResolutionClass, 4> RESOLUTION_CLASSES{{
    {720, 1280, SUBFOLDER_720},
    {1080, 1920, SUBFOLDER_1080},
    {1440, 2560, SUBFOLDER_1440},
    {2160, 3840, SUBFOLDER_2160},
}};

/// The reference screen: the row with exactly these sides, else the first row at least as large
/// on both sides, else the largest.
const AssetType& chooseAssetType(int longSide, int shortSide);
/// The resolution class nearest to the short side in pixels (the larger on a tie), bounded by
/// the smallest and the largest class.
const ResolutionClass& chooseResolutionClass(int shortSide);

}  // namespace game
