#include "game/scenes/sensor_check_view.h"

#include <cstdio>

#include "engine/core/scene_object.h"
#include "game/foundation/ui_colors.h"
#include "game_asset_names.h"

namespace game {

namespace {

namespace fonts = asset_names::fonts;
using engine::ui::Text;

constexpr engine::Color rgb(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// Canvas units of the 2160 x 3840 reference, measured down from the top edge.
constexpr float WIDTH = 1900;
constexpr float ROW_TOP = 1650;
constexpr float ROW_PITCH = 330;
constexpr float ROW_HEIGHT = 280;
constexpr float ROW_PADDING = 70;
constexpr float BODY_SIZE = 90;

constexpr std::array<const char*, DetectorBank::MOVEMENT_COUNT> MOVEMENT_NAMES{
    "FORWARD", "TOWARDS YOU", "LEFT", "RIGHT", "UP"};

// An element anchored to the top centre of `parent`, `top` units below its top edge.
engine::SceneObject& element(const std::string& name, engine::SceneObject& parent, float top,
                             engine::Vec2 size) {
  engine::SceneObject& object = engine::SceneObject::create(name, &parent);
  auto& rect = engine::ui::RectTransform::of(object);
  rect.setAnchors({0.5f, 1}, {0.5f, 1});
  rect.setPivot({0.5f, 1});
  rect.setSizeDelta(size);
  rect.setAnchoredPosition({0, -top});
  return object;
}

Text& label(engine::SceneObject& object, const char* font, float size, Text::Alignment align) {
  Text& text = object.addComponent<Text>();
  text.setFont(font);
  text.setFontSize(size);
  text.setAlignment(align);
  text.setColor(UIColors::white);
  text.setRaycastTarget(false);
  return text;
}

Text& textElement(const std::string& name, engine::SceneObject& parent, float top, float height,
                  const char* font, float size, const std::string& value) {
  Text& text = label(element(name, parent, top, {WIDTH, height}), font, size,
                     Text::Alignment::MIDDLE_CENTER);
  text.setText(value);
  return text;
}

}  // namespace

const std::array<engine::Color, DetectorBank::MOVEMENT_COUNT> SensorCheckView::MOVEMENT_COLORS{
    rgb(0x65, 0xc0, 0xff), rgb(0x8b, 0x2f, 0xe1), rgb(0xe5, 0xbf, 0x3c), rgb(0x32, 0xe6, 0x6e),
    rgb(0xe3, 0x2f, 0x2f)};

SensorCheckView SensorCheckView::build(engine::SceneObject& canvas) {
  SensorCheckView view;
  textElement("Title", canvas, 150, 200, fonts::TEXT_BOLD, 140, "SENSOR CHECK");
  view.gyroscope_ = &textElement("Gyroscope", canvas, 400, 130, fonts::TEXT, 80, "");
  Text& accelerationTitle = textElement("AccelerationTitle", canvas, 600, 120, fonts::TEXT_BOLD,
                                        BODY_SIZE, "ACCELERATION (g)");
  accelerationTitle.setColor(UIColors::blue);
  view.acceleration_ = &textElement("Acceleration", canvas, 720, 120, fonts::TEXT, BODY_SIZE, "");
  Text& gravityTitle =
      textElement("GravityTitle", canvas, 900, 120, fonts::TEXT_BOLD, BODY_SIZE, "GRAVITY (g)");
  gravityTitle.setColor(UIColors::blue);
  view.gravity_ = &textElement("Gravity", canvas, 1020, 120, fonts::TEXT, BODY_SIZE, "");
  view.sampleRate_ = &textElement("SampleRate", canvas, 1250, 140, fonts::TEXT_BOLD, BODY_SIZE, "");
  for (std::size_t row = 0; row < DetectorBank::MOVEMENT_COUNT; ++row)
    view.buildRow(canvas, row);
  const float hintTop = ROW_TOP + ROW_PITCH * DetectorBank::MOVEMENT_COUNT + 100;
  Text& hint = textElement("Hint", canvas, hintTop, 260, fonts::TEXT, 70,
                           "Hold the phone upright and flick it:\neach movement lights its row.");
  hint.setColor(UIColors::alpha(UIColors::white, 0.7f));
  return view;
}

void SensorCheckView::buildRow(engine::SceneObject& canvas, std::size_t row) {
  const float top = ROW_TOP + ROW_PITCH * static_cast<float>(row);
  engine::SceneObject& strip =
      element(std::string("Row") + MOVEMENT_NAMES[row], canvas, top, {WIDTH, ROW_HEIGHT});
  auto& image = strip.addComponent<engine::ui::Image>();
  image.setColor(MOVEMENT_COLORS[row].withAlpha(IDLE_HIGHLIGHT_ALPHA));
  image.setRaycastTarget(false);
  highlights_[row] = &image;

  const engine::Vec2 inner{WIDTH - 2 * ROW_PADDING, ROW_HEIGHT};
  engine::SceneObject& nameObject = element("Name", strip, 0, inner);
  label(nameObject, fonts::TEXT_BOLD, BODY_SIZE, Text::Alignment::MIDDLE_LEFT)
      .setText(MOVEMENT_NAMES[row]);
  engine::SceneObject& countObject = element("Count", strip, 0, inner);
  counts_[row] = &label(countObject, fonts::TEXT_BOLD, BODY_SIZE, Text::Alignment::MIDDLE_RIGHT);
}

void SensorCheckView::show(const SensorCheckReadings& readings) {
  if (auto* text = gyroscope_.get()) {
    text->setText(readings.gyroscope ? "Gyroscope: present"
                                     : "Gyroscope: none, gravity taken as (0, -1, 0)");
  }
  if (auto* text = acceleration_.get())
    text->setText(formatVector(readings.acceleration));
  if (auto* text = gravity_.get())
    text->setText(formatVector(readings.gravity));
  if (auto* text = sampleRate_.get())
    text->setText("SAMPLE RATE   " + std::to_string(readings.samplesPerSecond) + " / s");
  for (std::size_t row = 0; row < DetectorBank::MOVEMENT_COUNT; ++row) {
    if (auto* text = counts_[row].get())
      text->setText(formatCount(readings.triggered[row], readings.inverted[row]));
    if (auto* image = highlights_[row].get()) {
      const float alpha = engine::lerp(IDLE_HIGHLIGHT_ALPHA, 1, readings.flash[row]);
      image->setColor(MOVEMENT_COLORS[row].withAlpha(alpha));
    }
  }
}

std::string SensorCheckView::formatVector(engine::Vec3 v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "x %+.3f   y %+.3f   z %+.3f", static_cast<double>(v.x),
                static_cast<double>(v.y), static_cast<double>(v.z));
  return buffer;
}

std::string SensorCheckView::formatCount(int triggered, int inverted) {
  std::string text = std::to_string(triggered);
  if (inverted > 0)
    text += "   (" + std::to_string(inverted) + " inverted)";
  return text;
}

}  // namespace game
