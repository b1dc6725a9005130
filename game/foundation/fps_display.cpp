#include "game/foundation/fps_display.h"

#include <cstdio>

#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/ui_colors.h"
#include "game/gameplay/debug_flags.h"

namespace game {

namespace {

// Diagnostics cover everything, the menus' dialogs included.
constexpr int OVERLAY_SORTING_ORDER = 32000;
constexpr float OVERLAY_ALPHA = 0.3f;
// Each frame moves the shown frame time a tenth of the way to the new one.
constexpr float SMOOTHING = 0.1f;

}  // namespace

engine::ui::Text& createOverlayLabel(std::string_view name) {
  auto& canvasObject = engine::SceneObject::create(std::string(name));
  canvasObject.addComponent<engine::ui::Canvas>().setSortingOrder(OVERLAY_SORTING_ORDER);
  auto& labelObject = engine::SceneObject::create("Label", &canvasObject);
  auto& label = labelObject.addComponent<engine::ui::Text>();
  label.setRaycastTarget(false);
  label.setVerticalOverflow(engine::ui::Text::VerticalOverflow::OVERFLOW);
  return label;
}

void placeOverlayLabel(engine::ui::Text& label, OverlayRect rect, OverlayStyle style) {
  const engine::ScreenSize screen = engine::screenSize();
  const auto* canvas = label.object().parent()->getComponent<engine::ui::Canvas>();
  // Pixels to the canvas's units, so the overlay keeps its pixel size on every screen.
  const float scale =
      canvas->scaleFactorFor({static_cast<float>(screen.width), static_cast<float>(screen.height)});
  auto& place = label.rectTransform();
  place.setAnchors({0, 1}, {0, 1});
  place.setPivot({0, 1});
  place.setSizeDelta(
      {static_cast<float>(rect.width) / scale, static_cast<float>(rect.height) / scale});
  place.setAnchoredPosition(
      {static_cast<float>(rect.x) / scale, -static_cast<float>(rect.y) / scale});
  label.setFontSize(static_cast<float>(style.fontSize) / scale);
  label.setAlignment(style.alignment);
  engine::Color color = UIColors::white;
  color.a = OVERLAY_ALPHA;
  label.setColor(color);
}

std::string FPSDisplay::label(float frameSeconds) {
  // A frame time of 0 (before any frame was timed) is no infinite rate.
  const float rate = frameSeconds > 0 ? 1 / frameSeconds : 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", frameSeconds * 1000, rate);
  return text;
}

void FPSDisplay::start() {
  if (!DebugFlags::displayFPS) {
    // The engine removes no single component; a disabled one is never called again.
    setEnabled(false);
    return;
  }
  const engine::ScreenSize screen = engine::screenSize();
  rect = {0, 120, screen.width, screen.height / 40};
  style = {2 * screen.height / 60, engine::ui::Text::Alignment::MIDDLE_CENTER};
  text_ = &createOverlayLabel("FPSDisplay");
}

void FPSDisplay::update() {
  deltaTime += (engine::time().unscaledDeltaTime() - deltaTime) * SMOOTHING;
  if (!text_.alive())
    return;
  placeOverlayLabel(*text_, rect, style);
  text_->setText(label(deltaTime));
}

void FPSDisplay::onDestroy() {
  if (text_.alive())
    text_->object().parent()->destroy();
}

}  // namespace game
