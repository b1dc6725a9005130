#include "game/foundation/device.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/graphics_info.h"
#include "engine/services/services.h"

namespace game {

namespace {

// Textures over this many pixels a side mark a high-end graphics chip.
constexpr int HIGH_END_TEXTURE_SIZE = 8192;
// Graphics memory at or below this many megabytes marks a low-end device.
constexpr int LOW_END_GRAPHICS_MEMORY_MB = 512;
// The graphics API name of Apple's own, as a platform that draws with it would report it.
constexpr std::string_view METAL = "Metal";

}  // namespace

std::string_view deviceTierName(DeviceTier tier) {
  switch (tier) {
    case DeviceTier::DeviceSuperLowEnd:
      return "DeviceSuperLowEnd";
    case DeviceTier::DeviceLowEnd:
      return "DeviceLowEnd";
    case DeviceTier::DeviceMidEnd:
      return "DeviceMidEnd";
    case DeviceTier::DeviceHighEnd:
      return "DeviceHighEnd";
    case DeviceTier::Unknown:
      break;
  }
  return "Unknown";
}

DeviceTier Device::getDeviceTier() {
  if (_tier == DeviceTier::Unknown) {
    _tier = computeTier();
    engine::log("Device.DeviceTier() =  " + std::string(deviceTierName(_tier)));
  }
  return _tier;
}

DeviceTier Device::computeTier() {
  const engine::GraphicsInfo graphics = engine::graphicsInfo();
  DeviceTier tier = graphics.maxTextureSize > HIGH_END_TEXTURE_SIZE ? DeviceTier::DeviceHighEnd
                                                                    : DeviceTier::DeviceMidEnd;
  // 0 means the platform cannot tell (WebGL never can): that is no sign of a weak device, or
  // every browser would get the plainest visuals.
  const int memory = graphics.graphicsMemoryMB;
  const bool littleMemory = memory > 0 && memory <= LOW_END_GRAPHICS_MEMORY_MB;
  if (littleMemory || engine::services().systemInfo().processorCount == 1)
    tier = DeviceTier::DeviceLowEnd;
  // Metal means a recent Apple device, whatever it reports about memory.
  if (graphics.apiName == METAL)
    tier = DeviceTier::DeviceHighEnd;
  return tier;
}

bool Device::shouldUseStaticBackground() {
  switch (getDeviceTier()) {
    case DeviceTier::DeviceSuperLowEnd:
    case DeviceTier::DeviceLowEnd:
      return true;
    case DeviceTier::DeviceMidEnd:
      return isAndroid();
    case DeviceTier::DeviceHighEnd:
    case DeviceTier::Unknown:
      break;
  }
  return false;
}

bool Device::isAndroid() {
  return engine::services().systemInfo().platform == "android";
}

}  // namespace game
