// SettingItem: one row of the settings tab — an on/off switch ("rumble", "unlock") or the
// latency slider ("latency"). When it starts it shows the stored value; a click (the Button on
// its object) or a slider move changes the setting at once and tells `onChange`. The scene sets
// the fields; createSettingItem() builds a plain row for tests and demos.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

/// Raised with the setting's name after each click on a row.
using OnSettingChanged = engine::ui::Event<std::string>;

class SettingItem : public engine::Component {
 public:
  bool isToggle = false;
  std::string setting;  ///< "unlock", "rumble" or "latency"
  engine::Ref<engine::ui::Text> subtitle;
  engine::Ref<engine::ui::Text> toggleIcon;
  OnSettingChanged onChange;
  engine::Ref<engine::ui::Slider> slider;  ///< the "latency" row's
  std::string subtitleValue0;              ///< subtitle when off
  std::string subtitleValue1;              ///< subtitle when on
  bool toggleValue = false;

  /// Shows `value` (icon, its colour, subtitle) and returns it.
  bool setToggleTo(bool value);
  /// A switch row shows the opposite state and returns it; any other row returns false.
  bool toggle();
  void setSubtitle(std::string_view text);
  /// The row's button: a switch flips and stores its setting; every row raises onChange.
  void onClick();
  /// The latency slider moved: the subtitle follows and the value is stored at once.
  void onLatencyChange(float latencyMs);

 protected:
  void start() override;

 private:
  void listenToControls();
};

/// The subtitle of a latency: whole milliseconds followed by "ms" ("300ms").
std::string latencySubtitle(float latencyMs);

/// A row under `parent` with a title, a subtitle, a Button and, for "latency", a slider from
/// 0 to 500 ms in whole steps; "rumble" and "unlock" rows are switches with their icon.
SettingItem& createSettingItem(engine::SceneObject& parent, std::string_view setting,
                               std::string_view title);

}  // namespace game
