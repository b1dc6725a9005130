/*
 * Builds the labels and rows once, in fixed column units, and fits them to the screen by scaling
 * one frame around them. build() makes the frame, both columns and their contents, then calls
 * fitScreen(), which takes the best arrangement from layoutFor() and applies it only if it differs
 * from the last. show() rewrites texts and row colours and moves nothing. The view keeps
 * references to objects that the scene owns and tests them before use, so parts that were never
 * built or are already destroyed are skipped.
 */
#include "game/scenes/sensor_check_view.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/scene_object.h"
#include "game/foundation/ui_colors.h"
#include "game_asset_names.h"

namespace game {

namespace {

namespace fonts = asset_names::fonts;
using engine::ui::RectTransform;
using engine::ui::Text;

// Channels run from 0 to 255 and the result is opaque; the rows set their own opacity with
// withAlpha().
constexpr engine::Color rgb(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// Units of a column, 2160 wide like the canvas reference, measured down from its top edge.
constexpr float WIDTH = 1900;
// Rows start at 100, 430, 760, 1090 and 1420, each 280 high, which leaves 50 between neighbours;
// the last ends at 1700.
constexpr float ROW_TOP = 100;
constexpr float ROW_PITCH = 330;
constexpr float ROW_HEIGHT = 280;
constexpr float ROW_PADDING = 70;
constexpr float BODY_SIZE = 90;
constexpr float NOTE_SIZE = 70;

// The order must match DetectorBank::MOVEMENTS: one row index picks the name, the colour, the
// counts and the flash, so a swapped name would label another movement's count.
constexpr std::array<const char*, DetectorBank::MOVEMENT_COUNT> MOVEMENT_NAMES{
    "FORWARD", "TOWARDS YOU", "LEFT", "RIGHT", "UP"};

constexpr char PHONE_HINT[] = "Hold the phone upright and flick it:\neach movement lights its row.";
constexpr char KEYBOARD_HINT[] = "The arrows and space make the movements:\neach lights its row.";

// An object whose rectangle is anchored to the top-left corner of `parent`'s, at `offset`
// (x right, y down from that corner).
RectTransform& cornerRect(const std::string& name, engine::SceneObject& parent, engine::Vec2 offset,
                          engine::Vec2 size) {
  auto& rect = RectTransform::of(engine::SceneObject::create(name, &parent));
  rect.setAnchors({0, 1}, {0, 1});
  rect.setPivot({0, 1});
  rect.setSizeDelta(size);
  // The UI's y axis points up while offsets here are measured down, hence the minus: the movement
  // column's offset (0, 1450) becomes (0, -1450).
  rect.setAnchoredPosition({offset.x, -offset.y});
  return rect;
}

// An element anchored to the top centre of `parent`, `top` units below its top edge.
engine::SceneObject& element(const std::string& name, engine::SceneObject& parent, float top,
                             engine::Vec2 size) {
  engine::SceneObject& object = engine::SceneObject::create(name, &parent);
  auto& rect = RectTransform::of(object);
  // Anchor and pivot are both the top centre, so an element stays centred in its parent whatever
  // its width, and `top` is the distance between the two top edges.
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
  // The text box is 1900 wide in a column of 2160, which leaves a margin of 130 on each side.
  Text& text = label(element(name, parent, top, {WIDTH, height}), font, size,
                     Text::Alignment::MIDDLE_CENTER);
  text.setText(value);
  return text;
}

// The box the two columns fill, one above the other or side by side.
engine::Vec2 frameSize(bool sideBySide) {
  // Stacked, the box is 2160 by 3700; side by side it is 4320 by 2250. The stacked width comes
  // from the readings alone, which holds only while both columns are equally wide.
  const engine::Vec2 readings = SensorCheckView::READINGS_SIZE;
  const engine::Vec2 movements = SensorCheckView::MOVEMENTS_SIZE;
  return sideBySide ? engine::Vec2{readings.x + movements.x, std::max(readings.y, movements.y)}
                    : engine::Vec2{readings.x, readings.y + movements.y};
}

// How large the columns show, whole, on `canvas` (units) when they stand that way.
float fitScale(engine::Vec2 canvas, bool sideBySide) {
  const engine::Vec2 box = frameSize(sideBySide);
  // The tighter direction decides, so nothing is cut off. A stacked box on a canvas of 2160 by
  // 3840 gets min(1, 1.04) = 1.
  return std::min(canvas.x / box.x, canvas.y / box.y);
}

}  // namespace

const std::array<engine::Color, DetectorBank::MOVEMENT_COUNT> SensorCheckView::MOVEMENT_COLORS{
    rgb(0x65, 0xc0, 0xff), rgb(0x8b, 0x2f, 0xe1), rgb(0xe5, 0xbf, 0x3c), rgb(0x32, 0xe6, 0x6e),
    rgb(0xe3, 0x2f, 0x2f)};

SensorCheckView SensorCheckView::build(engine::SceneObject& canvas, engine::Vec2 screenPixels) {
  SensorCheckView view;
  view.canvas_ = canvas.getComponent<engine::ui::Canvas>();
  // The frame holds both columns; fitScreen() sizes, scales and centres it on the canvas.
  auto& frame = RectTransform::of(engine::SceneObject::create("Frame", &canvas));
  view.frame_ = &frame;
  view.buildReadings(cornerRect("Readings", frame.object(), {0, 0}, READINGS_SIZE).object());
  auto& movements = cornerRect("Movements", frame.object(), {0, READINGS_SIZE.y}, MOVEMENTS_SIZE);
  view.movements_ = &movements;
  view.buildMovements(movements.object());
  // Has to come last: fitScreen() returns without doing anything until the canvas, frame and
  // movement references are all set.
  view.fitScreen(screenPixels);
  return view;
}

void SensorCheckView::buildReadings(engine::SceneObject& column) {
  // The texts are placed by hand: the second and third numbers are the top and the height, so
  // moving one means checking that it still clears the next and ends within READINGS_SIZE.y.
  textElement("Title", column, 150, 200, fonts::TEXT_BOLD, 140, "SENSOR CHECK");
  // Two lines' room: the no-gyroscope line is near the column's width.
  gyroscope_ = &textElement("Gyroscope", column, 365, 200, fonts::TEXT, 80, "");
  Text& accelerationTitle = textElement("AccelerationTitle", column, 600, 120, fonts::TEXT_BOLD,
                                        BODY_SIZE, "ACCELERATION (g)");
  accelerationTitle.setColor(UIColors::blue);
  acceleration_ = &textElement("Acceleration", column, 720, 120, fonts::TEXT, BODY_SIZE, "");
  Text& gravityTitle =
      textElement("GravityTitle", column, 900, 120, fonts::TEXT_BOLD, BODY_SIZE, "GRAVITY (g)");
  gravityTitle.setColor(UIColors::blue);
  gravity_ = &textElement("Gravity", column, 1020, 120, fonts::TEXT, BODY_SIZE, "");
  sampleRate_ = &textElement("SampleRate", column, 1250, 140, fonts::TEXT_BOLD, BODY_SIZE, "");
}

void SensorCheckView::buildMovements(engine::SceneObject& column) {
  for (std::size_t row = 0; row < DetectorBank::MOVEMENT_COUNT; ++row)
    buildRow(column, row);
  // Comes to 100 + 330 * 5 + 50 = 1800. The hint then ends at 2060 and the legend at 2240, just
  // inside the column's 2250; a further row or a larger pitch needs a taller MOVEMENTS_SIZE.
  const float hintTop = ROW_TOP + ROW_PITCH * DetectorBank::MOVEMENT_COUNT + 50;
  hint_ = &textElement("Hint", column, hintTop, 260, fonts::TEXT, NOTE_SIZE, PHONE_HINT);
  hint_->setColor(UIColors::alpha(UIColors::white, 0.7f));
  legend_ = &textElement("InvertedLegend", column, hintTop + 260, 180, fonts::TEXT, NOTE_SIZE,
                         "inverted: the movement was made the opposite way");
  legend_->setColor(UIColors::alpha(UIColors::white, 0.7f));
}

void SensorCheckView::buildRow(engine::SceneObject& column, std::size_t row) {
  const float top = ROW_TOP + ROW_PITCH * static_cast<float>(row);
  engine::SceneObject& strip =
      element(std::string("Row") + MOVEMENT_NAMES[row], column, top, {WIDTH, ROW_HEIGHT});
  auto& image = strip.addComponent<engine::ui::Image>();
  image.setColor(MOVEMENT_COLORS[row].withAlpha(IDLE_HIGHLIGHT_ALPHA));
  image.setRaycastTarget(false);
  highlights_[row] = &image;

  // Name and count share this one padded box, 1760 wide, and differ only in alignment, so the
  // count can grow leftwards without being repositioned.
  const engine::Vec2 inner{WIDTH - 2 * ROW_PADDING, ROW_HEIGHT};
  engine::SceneObject& nameObject = element("Name", strip, 0, inner);
  label(nameObject, fonts::TEXT_BOLD, BODY_SIZE, Text::Alignment::MIDDLE_LEFT)
      .setText(MOVEMENT_NAMES[row]);
  engine::SceneObject& countObject = element("Count", strip, 0, inner);
  // The count has no text until the first show().
  counts_[row] = &label(countObject, fonts::TEXT_BOLD, BODY_SIZE, Text::Alignment::MIDDLE_RIGHT);
}

SensorCheckLayout SensorCheckView::layoutFor(engine::Vec2 canvasUnits) {
  const float stacked = fitScale(canvasUnits, false);
  const float beside = fitScale(canvasUnits, true);
  // A landscape canvas of 3840 by 2160 gives 0.58 stacked and 0.89 side by side, so the columns
  // stand side by side. On a tie they stay stacked.
  return beside > stacked ? SensorCheckLayout{true, beside} : SensorCheckLayout{false, stacked};
}

void SensorCheckView::fitScreen(engine::Vec2 screenPixels) {
  auto* canvas = canvas_.get();
  auto* frame = frame_.get();
  auto* movements = movements_.get();
  // A screen without width or height has no usable scale, so the last arrangement is kept until a
  // real size arrives.
  if (!canvas || !frame || !movements || screenPixels.x <= 0 || screenPixels.y <= 0)
    return;
  // Turns pixels into canvas units: at a scale factor of 0.5, a screen of 1080 by 1920 is a canvas
  // of 2160 by 3840.
  const SensorCheckLayout layout = layoutFor(screenPixels / canvas->scaleFactorFor(screenPixels));
  // layout_ is empty before the first fit and so equals no arrangement, which makes the first call
  // go through.
  if (layout_ == layout)
    return;
  layout_ = layout;
  frame->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  frame->setPivot({0.5f, 0.5f});
  frame->setSizeDelta(frameSize(layout.sideBySide));
  frame->setAnchoredPosition({0, 0});
  // Scaling the frame carries both columns and their texts along, so their own sizes and offsets
  // stay in column units.
  frame->object().setLocalScale({layout.scale, layout.scale, 1});
  // The movement column goes to the right of the readings or below them; the readings stay at the
  // frame's top-left corner in both arrangements.
  movements->setAnchoredPosition(layout.sideBySide ? engine::Vec2{READINGS_SIZE.x, 0}
                                                   : engine::Vec2{0, -READINGS_SIZE.y});
}

void SensorCheckView::show(const SensorCheckReadings& readings) {
  if (auto* text = gyroscope_.get())
    text->setText(formatGyroscope(readings.gyroscope, readings.simulated));
  if (auto* text = acceleration_.get())
    text->setText(formatVector(readings.acceleration));
  if (auto* text = gravity_.get())
    text->setText(formatVector(readings.gravity));
  if (auto* text = sampleRate_.get())
    text->setText("SAMPLE RATE   " + std::to_string(readings.samplesPerSecond) + " / s");
  if (auto* text = hint_.get())
    text->setText(readings.simulated ? KEYBOARD_HINT : PHONE_HINT);
  for (std::size_t row = 0; row < DetectorBank::MOVEMENT_COUNT; ++row) {
    if (auto* text = counts_[row].get())
      text->setText(formatCount(readings.triggered[row], readings.inverted[row]));
    if (auto* image = highlights_[row].get()) {
      // The flash moves the opacity between idle and full: 0 gives 0.15, 0.5 gives 0.575 and 1
      // gives 1.
      const float alpha = engine::lerp(IDLE_HIGHLIGHT_ALPHA, 1, readings.flash[row]);
      image->setColor(MOVEMENT_COLORS[row].withAlpha(alpha));
    }
  }
}

std::string SensorCheckView::formatVector(engine::Vec3 v) {
  char buffer[64];
  // The plus flag prints a sign for positive values too, so a change of sign does not alter the
  // text's length. snprintf cuts off a text that is too long for the buffer instead of writing
  // past its end.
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

std::string SensorCheckView::formatGyroscope(bool gyroscope, bool simulated) {
  // Tested first, so `simulated` has no effect on the line when there is no gyroscope.
  if (!gyroscope)
    return "Gyroscope: none, gravity taken as (0, -1, 0)";
  return simulated ? "Gyroscope: simulated (keyboard)" : "Gyroscope: present";
}

}  // namespace game
