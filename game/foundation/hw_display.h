// HWDisplay: the hardware facts in the screen's top-left corner while DebugFlags::displayHWInfo
// is on, on an overlay label like FPSDisplay's.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class HWDisplay : public engine::Component {
 public:
  /// The eight facts, one "name = value" line each, every line ended by "\n".
  static std::string describeHardware();

  std::string hwData;  ///< the facts shown, read once at start

  /// The label showing the facts; null until started or while the display is off.
  engine::ui::Text* text() const { return text_.get(); }

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  engine::Ref<engine::ui::Text> text_;
};

}  // namespace game
