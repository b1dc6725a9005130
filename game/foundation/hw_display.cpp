/*
 * Shows a text of hardware facts that is read once and put on a label whose placement is worked
 * out again every frame. start() either disables the component, leaving text_ null, or fills
 * hwData and creates the label. update() and onDestroy() both check that the label is still alive
 * before touching it.
 */
#include "game/foundation/hw_display.h"

#include <utility>

#include "engine/core/scene_object.h"
#include "engine/render/graphics_info.h"
#include "engine/render/screen.h"
#include "engine/services/services.h"
#include "game/foundation/fps_display.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/debug_flags.h"

namespace game {

namespace {

// Pixels from the screen's left and top edges.
constexpr int MARGIN = 30;

std::string yesNo(bool value) {
  return value ? "True" : "False";
}

}  // namespace

std::string HWDisplay::describeHardware() {
  const engine::GraphicsInfo graphics = engine::graphicsInfo();
  const engine::SystemInfo system = engine::services().systemInfo();
  return "Device type = " + system.deviceModel + "\n" + "Device graphics = " + graphics.apiName +
         "\n" + "Device graphics mem = " + std::to_string(graphics.graphicsMemoryMB) + "\n" +
         "Device graphicsMultiThreaded = " + yesNo(graphics.multiThreaded) + "\n" +
         "Max texture size = " + std::to_string(graphics.maxTextureSize) + "\n" +
         "Processor count = " + std::to_string(system.processorCount) + "\n" +
         "Supports instancing = " + yesNo(graphics.supportsInstancing) + "\n" +
         "System memory = " + std::to_string(system.systemMemoryMB) + "\n";
}

void HWDisplay::start() {
  if (!DebugFlags::displayHWInfo) {
    // The engine removes no single component; a disabled one is never called again.
    setEnabled(false);
    return;
  }
  hwData = describeHardware();
  text_ = &createOverlayLabel("HWDisplay");
  text_->setText(hwData);
}

void HWDisplay::update() {
  if (!text_.alive())
    return;
  const engine::ScreenSize screen = engine::screenSize();
  // The sides are local copies because portrait mode exchanges them before the label's rectangle
  // and text size are derived. A 1080 by 1920 screen then counts as height 1080, and 2 * 1080 / 60
  // gives 36.
  int width = screen.width;
  int height = screen.height;
  if (Constants::PORTRAIT_MODE)
    std::swap(width, height);
  placeOverlayLabel(*text_, {MARGIN, MARGIN, width, height},
                    {2 * height / 60, engine::ui::Text::Alignment::UPPER_LEFT});
  text_->setText(hwData);
}

void HWDisplay::onDestroy() {
  // Destroys the parent of the label's object, not only the label. Nothing happens when the
  // display was off or the label is already gone.
  if (text_.alive())
    text_->object().parent()->destroy();
}

}  // namespace game
