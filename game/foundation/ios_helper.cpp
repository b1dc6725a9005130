/*
 * Turns the current screen size into a device type, the type into a file-name suffix, and the
 * suffixed name into a loaded picture. The sprite and texture loaders share iOSAssetPath(), so
 * they pick the same file for the same name. No result is cached here: each path lookup measures
 * the screen again.
 */
#include "game/foundation/ios_helper.h"

#include <algorithm>
#include <array>

#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "game/foundation/asset_loader.h"

namespace game {

namespace {

struct DeviceScreen {
  int longSide;
  int shortSide;
  iOSDeviceType type;
};

// Each row puts the longer side first, matching the sorted sides it is compared with. No two rows
// share both sides, so their order does not affect the result.
constexpr std::array<DeviceScreen, 12> DEVICE_SCREENS{{
    {960, 640, iOSDeviceType::iPhone4},
    {1136, 640, iOSDeviceType::iPhone5},
    {1024, 768, iOSDeviceType::iPad},
    {1334, 750, iOSDeviceType::iPhone6},
    {2048, 1536, iOSDeviceType::iPadRetina},
    {2208, 1242, iOSDeviceType::iPhone6Plus},
    {2732, 2048, iOSDeviceType::iPadPro12},
    {2436, 1125, iOSDeviceType::iPhoneX},
    {2688, 1242, iOSDeviceType::iPhoneXSMax},
    {1792, 828, iOSDeviceType::iPhoneXR},
    {2224, 1668, iOSDeviceType::iPadPro10},
    {2388, 1668, iOSDeviceType::iPadPro11},
}};

std::string_view suffixOf(iOSDeviceType type) {
  switch (type) {
    case iOSDeviceType::iPhone4:
    case iOSDeviceType::iPhone5:
    case iOSDeviceType::iPhone6:
      return "@2x";
    case iOSDeviceType::iPad:
      return "~ipad";
    case iOSDeviceType::iPadRetina:
    case iOSDeviceType::iPadPro12:
    case iOSDeviceType::iPadPro10:
    case iOSDeviceType::iPadPro11:
      return "@2x~ipad";
    case iOSDeviceType::iPhone6Plus:
    case iOSDeviceType::iPhoneX:
    case iOSDeviceType::iPhoneXSMax:
    case iOSDeviceType::iPhoneXR:
      return "@3x";
    default:
      return "";
  }
}

}  // namespace

iOSDeviceType iOSHelper::GetiOSDeviceType() {
  // The table lists landscape sizes; a portrait game reports the same screen the other way up.
  const engine::ScreenSize screen = engine::screenSize();
  // Sorting the sides makes orientation irrelevant: 1125 by 2436 becomes 2436 and 1125, which
  // matches iPhoneX.
  const int longSide = std::max(screen.width, screen.height);
  const int shortSide = std::min(screen.width, screen.height);
  for (const DeviceScreen& d : DEVICE_SCREENS) {
    if (d.longSide == longSide && d.shortSide == shortSide)
      return d.type;
  }
  return iOSDeviceType::Unknown;
}

std::string iOSHelper::GetAssetName(std::string_view name) {
  return std::string(name) + std::string(suffixOf(GetiOSDeviceType()));
}

std::string iOSHelper::iOSAssetPath(std::string_view name) {
  // For "bg" this tries "bg-568h@2x" first and falls back to "bg@2x" when no such picture exists.
  if (GetiOSDeviceType() == iOSDeviceType::iPhone5) {
    const std::string tall = std::string(name) + "-568h@2x";
    if (pictureExists(tall))
      return tall;
  }
  return GetAssetName(name);
}

std::shared_ptr<const engine::Sprite> iOSHelper::LoadiOSSprite(std::string_view name) {
  const std::string path = iOSAssetPath(name);
  auto texture = loadPictureIfPresent(path);
  if (!texture)
    return nullptr;
  // The sprite is named after the last path part: "ui/bg@2x" gives "bg@2x". Without a slash, npos
  // + 1 wraps to 0 and the whole path is kept.
  return engine::Sprite::whole(std::move(texture), path.substr(path.find_last_of('/') + 1));
}

std::shared_ptr<engine::Texture> iOSHelper::LoadiOSTexture(std::string_view name) {
  return loadPictureIfPresent(iOSAssetPath(name));
}

}  // namespace game
