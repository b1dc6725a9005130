/*
 * Builds a settings row in code and keeps it in step with UserSettings. createSettingItem() makes
 * the objects and fills the item's fields; start() then picks its branch by the setting key, shows
 * the stored value and attaches the listeners. From there a click goes through onClick() and a
 * slider move through onLatencyChange(), each updating both the row and UserSettings. The fields
 * must be filled before start() runs, because it reads them just once.
 */
#include "game/progress/settings/setting_item.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/foundation/i18n.h"
#include "game/foundation/ui_colors.h"
#include "game/gameplay/debug_flags.h"
#include "game/progress/settings/user_settings.h"
#include "game_asset_names.h"

namespace game {

namespace {

namespace texts = asset_names::texts;
using engine::SceneObject;
using engine::ui::RectTransform;

constexpr float OFF_ICON_ALPHA = 0.5f;
constexpr float LATENCY_MAX_MS = 500;
// Canvas units of the 2160 × 3840 reference.
constexpr float ROW_WIDTH = 1800;
constexpr float ROW_HEIGHT = 320;
constexpr float SLIDER_HEIGHT = 60;

// Both anchors and the pivot share one point, so size is the object's real size and position the
// offset from that point of the parent. Anchor {0, 1} with position {0, -130} puts the top edge
// 130 units below the parent's top left corner.
RectTransform& place(SceneObject& object, engine::Vec2 anchor, engine::Vec2 size,
                     engine::Vec2 position) {
  auto& rect = RectTransform::of(object);
  rect.setAnchors(anchor, anchor);
  rect.setPivot(anchor);
  rect.setSizeDelta(size);
  rect.setAnchoredPosition(position);
  return rect;
}

// The box is 1.4 times the font size high: the title (90) takes 126 units from the top, so the
// subtitle can begin at 130. The 300 units kept free on the right leave room for the 260 wide
// toggle icon. Labels take no raycasts, so clicks on them reach the row's hit area.
engine::ui::Text& rowLabel(SceneObject& row, const char* name, float top, float size) {
  SceneObject& object = SceneObject::create(name, &row);
  place(object, {0, 1}, {ROW_WIDTH - 300, size * 1.4f}, {0, -top});
  auto& text = object.addComponent<engine::ui::Text>();
  text.setFont(asset_names::fonts::TEXT_BOLD);
  text.setFontSize(size);
  text.setAlignment(engine::ui::Text::Alignment::MIDDLE_LEFT);
  text.setRaycastTarget(false);
  return text;
}

engine::ui::Image& bar(SceneObject& parent, const char* name, engine::Color color) {
  SceneObject& object = SceneObject::create(name, &parent);
  // Placed on its anchors explicitly: the slider's pivot is not its centre.
  RectTransform::of(object).setAnchoredPosition({0, 0});
  auto& image = object.addComponent<engine::ui::Image>();
  image.setColor(color);
  image.setRaycastTarget(false);
  return image;
}

engine::ui::Slider& latencySlider(SceneObject& row) {
  SceneObject& object = SceneObject::create("Slider", &row);
  place(object, {0, 0}, {ROW_WIDTH, SLIDER_HEIGHT}, {0, 10});
  // Unlike the fill and the handle, the track stays a raycast target, so the slider can be pressed
  // along its whole length.
  object.addComponent<engine::ui::Image>().setColor(UIColors::alpha(UIColors::white, 0.2f));
  engine::ui::Image& fill = bar(object, "Fill", UIColors::blue);
  RectTransform::of(fill.object()).setSizeDelta({0, 0});
  engine::ui::Image& handle = bar(object, "Handle", UIColors::white);
  handle.setShape(engine::ui::Image::Shape::ELLIPSE);
  // The slider stretches the handle over its height; it stands out above and below.
  RectTransform::of(handle.object()).setSizeDelta({SLIDER_HEIGHT * 2, SLIDER_HEIGHT});
  auto& slider = object.addComponent<engine::ui::Slider>();
  slider.setRange(0, LATENCY_MAX_MS);
  slider.setWholeNumbers(true);
  slider.setFillRect(&RectTransform::of(fill.object()));
  slider.setHandleRect(&RectTransform::of(handle.object()));
  return slider;
}

}  // namespace

// Rounds to the nearest millisecond: 37.6 gives "38ms".
std::string latencySubtitle(float latencyMs) {
  return std::to_string(static_cast<long long>(std::lround(latencyMs))) + "ms";
}

void SettingItem::start() {
  // Must come first, as the branches below read the stored settings.
  UserSettings::initialize();
  if (setting == "unlock") {
    // This row shows only when the debug flag allows it.
    object().setActive(DebugFlags::unlockAllSongs);
    // Both texts must be set before setToggleTo(), which puts one of them in the subtitle.
    subtitleValue0 = i18n::__(texts::SETTING_FALSE);
    subtitleValue1 = i18n::__(texts::SETTING_TRUE);
    setToggleTo(UserSettings::unlockAllSongs);
  } else if (setting == "rumble") {
    subtitleValue0 = i18n::__(texts::SETTING_OFF);
    subtitleValue1 = i18n::__(texts::SETTING_ON);
    setToggleTo(UserSettings::rumble);
  } else if (setting == "latency") {
    setSubtitle(latencySubtitle(UserSettings::latency));
    // Showing the stored latency is not a change by the player, so it must not be announced as
    // one.
    if (slider.alive())
      slider->setValueWithoutNotify(UserSettings::latency);
  }
  listenToControls();
}

// The row hears its own button and slider, so a scene wires nothing but the fields. The
// listeners die with the row.
void SettingItem::listenToControls() {
  if (auto* button = object().getComponent<engine::ui::Button>())
    button->onClick.addListener(*this, [this] { onClick(); });
  if (setting == "latency" && slider.alive())
    slider->onValueChanged.addListener(*this, [this](float v) { onLatencyChange(v); });
}

// Changes only what the row shows and remembers; storing the setting is left to onClick().
bool SettingItem::setToggleTo(bool value) {
  toggleValue = value;
  if (toggleIcon.alive()) {
    toggleIcon->setIcon(value ? asset_names::icons::TOGGLE_ON : asset_names::icons::TOGGLE_OFF);
    toggleIcon->setColor(value ? UIColors::blue : UIColors::alpha(UIColors::white, OFF_ICON_ALPHA));
  }
  setSubtitle(value ? subtitleValue1 : subtitleValue0);
  return value;
}

// False means either switched off or not a toggle at all, so the answer alone does not tell them
// apart.
bool SettingItem::toggle() {
  return isToggle ? setToggleTo(!toggleValue) : false;
}

void SettingItem::setSubtitle(std::string_view text) {
  if (subtitle.alive())
    subtitle->setText(text);
}

void SettingItem::onClick() {
  if (isToggle) {
    toggle();
    // Gets the key, not the new value. The row and the setting agree because start() copied the
    // stored value; code that changes the setting elsewhere must also call setToggleTo().
    UserSettings::toggleUserSetting(setting);
  }
  // Raised last, and for rows without a toggle it is all a click does. Slider moves do not raise
  // it.
  onChange.invoke(setting);
}

void SettingItem::onLatencyChange(float latencyMs) {
  setSubtitle(latencySubtitle(latencyMs));
  UserSettings::setAudioLatency(latencyMs);
}

// A key that is neither a toggle nor "latency" gives a plain row: a title, an empty subtitle and a
// click that raises onChange.
SettingItem& createSettingItem(SceneObject& parent, std::string_view setting,
                               std::string_view title) {
  SceneObject& row = SceneObject::create("Setting_" + std::string(setting), &parent);
  RectTransform::of(row).setSizeDelta({ROW_WIDTH, ROW_HEIGHT});
  // An invisible hit area, so the whole row takes the click.
  row.addComponent<engine::ui::Image>().setColor(UIColors::alpha(UIColors::black, 0));
  row.addComponent<engine::ui::Button>();
  auto& item = row.addComponent<SettingItem>();
  item.setting = std::string(setting);
  // These keys must match the toggle branches in start(), which supply the subtitle texts and the
  // first value.
  item.isToggle = setting == "rumble" || setting == "unlock";
  rowLabel(row, "Title", 0, 90).setText(title);
  engine::ui::Text& subtitle = rowLabel(row, "Subtitle", 130, 70);
  subtitle.setFont(asset_names::fonts::TEXT);
  subtitle.setColor(UIColors::alpha(UIColors::white, 0.6f));
  item.subtitle = &subtitle;
  if (item.isToggle) {
    SceneObject& icon = SceneObject::create("ToggleIcon", &row);
    place(icon, {1, 0.5f}, {260, 200}, {0, 0});
    auto& text = icon.addComponent<engine::ui::Text>();
    text.setFontSize(170);
    text.setAlignment(engine::ui::Text::Alignment::MIDDLE_RIGHT);
    text.setRaycastTarget(false);
    item.toggleIcon = &text;
  } else if (setting == "latency") {
    // The slider is only stored here; start() sets its value and listens to it.
    item.slider = &latencySlider(row);
  }
  return item;
}

}  // namespace game
