// Colors: the palette service of the game visuals. A ColorScheme is turned
// into concrete colours through the current colour set: COLOR_GREEN -> the set's `_green`
// variant, COLOR_BLUE -> `_blue`, COLOR_RED -> `_red`, any other scheme -> (0, 0, 0, 0).
// Static state; main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/foundation/color_scheme.h"
#include "game/foundation/color_set.h"
#include "game/foundation/color_set_data.h"

namespace game {

class Colors {
 public:
  static inline const std::string defaultColorSetName = "DEFAULT";
  static inline const std::vector<ColorSetData> availableColorSets = {
      {"DEFAULT", "ORIGINAL COLORS"}};
  static constexpr engine::Color uiGreen{0.39f, 0.53f, 0.31f, 1};
  static constexpr engine::Color textGreen{0.65f, 1, 0.45f, 1};

  static engine::Color genericPath(ColorScheme scheme);
  static engine::Color genericPathGlow(ColorScheme scheme);
  static engine::Color playerStroke(ColorScheme scheme);
  /// The scheme's playerStroke variant as well.
  static engine::Color buttonCircleStroke(ColorScheme scheme);
  /// genericPath(scheme) with alpha 0.9 (black at 0.9 for COLOR_PURPLE).
  static engine::Color dotAnimationFill(ColorScheme scheme);
  static engine::Color particleSystemColor(ColorScheme scheme);
  static engine::Color particleSystemColor2(ColorScheme scheme);
  static engine::Color blackShieldColor(ColorScheme scheme);
  static engine::Color colorShieldColor(ColorScheme scheme);
  static engine::Color lightSpeedColor(ColorScheme scheme);
  /// Opaque black, whatever the scheme.
  static engine::Color sceneBackground() { return {0, 0, 0, 1}; }
  /// "green", "blue", "red", "purple" for 0-3; "" for any other value.
  static std::string colorName(ColorScheme scheme);
  /// The name of the available set with this id; "" if none. Exact and case-sensitive.
  static std::string colorSetName(std::string_view id);
  /// The id of the available set with this name; "" if none.
  static std::string colorSetId(std::string_view name);
  /// "DEFAULT" installs a new OriginalColorSet; any other id leaves the current set.
  static void setCurrentColorSet(std::string_view id);
  /// The current colour set (an OriginalColorSet from start-up); lives until replaced.
  static const ColorSet& currentColorSet();

  /// Back to a fresh OriginalColorSet (tests only).
  static void resetForTests();

 private:
  static std::unique_ptr<ColorSet>& current();
};

}  // namespace game
