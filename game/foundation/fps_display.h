// The diagnostics overlays' text, and FPSDisplay: the smoothed frame time and rate at the top of
// the screen while DebugFlags::displayFPS is on. The engine has no immediate-mode drawing, so
// each overlay makes a label on a canvas of its own, above every other canvas, and places it in
// screen pixels every frame.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace game {

/// A rectangle in screen pixels, measured from the screen's top-left corner, y down.
struct OverlayRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// How an overlay's label looks: its font size in pixels and its alignment in its rect.
struct OverlayStyle {
  int fontSize = 0;
  engine::ui::Text::Alignment alignment = engine::ui::Text::Alignment::UPPER_LEFT;
};

/// A label on a new root canvas named `name`, drawn over every other canvas and never hit by
/// taps. The canvas lives until its scene ends or its creator destroys it.
engine::ui::Text& createOverlayLabel(std::string_view name);
/// Puts the label in `rect` with `style`, white at alpha 0.3, for the present screen size.
void placeOverlayLabel(engine::ui::Text& label, OverlayRect rect, OverlayStyle style);

class FPSDisplay : public engine::Component {
 public:
  /// "16.7 ms (60 fps)" for a frame time of 1/60 s; a frame time of 0 shows "0 fps".
  static std::string label(float frameSeconds);

  float deltaTime = 0;  ///< the smoothed frame time, seconds
  OverlayStyle style;
  OverlayRect rect;

  /// The label showing the frame time; null until started or while the display is off.
  engine::ui::Text* text() const { return text_.get(); }

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  engine::Ref<engine::ui::Text> text_;
};

}  // namespace game
