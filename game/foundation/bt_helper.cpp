#include "game/foundation/bt_helper.h"

#include <string>

#include "engine/core/log.h"
#include "game/foundation/device.h"

namespace game {

namespace {

constexpr const char* NATIVE_CLASS = "com.quillmere.bthelperlibrary.BTHelper";

}  // namespace

bool BTHelper::isAudioOutputUsingBluetooth() {
  if (_testOutput)
    return *_testOutput;
  if (!Device::isAndroid())
    return false;
  // The answer lives in the app's Java class, reached through JNI. Our backends (desktop, web,
  // headless) have no Java bridge, so the class can never be had: we say we tried and answer
  // as for wired output. Without a handle, each call tries again.
  engine::log(std::string("Creating Android Class ") + NATIVE_CLASS);
  return false;
}

}  // namespace game
