// iOSHelper: recognises an iOS device by its screen size in pixels, and loads the picture made
// for it (name + the device's file-name suffix). The asset loader asks it for one world-scale
// correction; everything else in the game picks pictures through AssetLoader.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
struct Sprite;
class Texture;
}  // namespace engine

namespace game {

enum class iOSDeviceType {
  Unknown = 0,
  iPhone1to3GS = 1,
  iPhone4 = 2,
  iPhone5 = 3,
  iPad = 4,
  iPadRetina = 5,
  iPhone6 = 6,
  iPhone6Plus = 7,
  iPadPro12 = 8,
  iPhoneX = 9,
  iPhoneXSMax = 10,
  iPhoneXR = 11,
  iPadPro10 = 12,
  iPadPro11 = 13,
};

class iOSHelper {
 public:
  /// The device whose screen has the current screen's sides (pixels, either orientation);
  /// Unknown for any other size. Measured on every call.
  static iOSDeviceType GetiOSDeviceType();
  /// `name` with the current device's file-name suffix ("@2x", "~ipad", "@2x~ipad", "@3x"), or
  /// `name` alone on an unknown device.
  static std::string GetAssetName(std::string_view name);
  /// The picture at asset path GetAssetName(name) as a whole-texture sprite (pivot at the
  /// centre); on an iPhone 5 its tall-screen version name + "-568h@2x" when that exists.
  /// nullptr, with nothing logged, when there is no such picture.
  static std::shared_ptr<const engine::Sprite> LoadiOSSprite(std::string_view name);
  /// The same picture as a texture; nullptr when there is none.
  static std::shared_ptr<engine::Texture> LoadiOSTexture(std::string_view name);

 private:
  static std::string iOSAssetPath(std::string_view name);
};

}  // namespace game
