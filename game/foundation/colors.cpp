/*
 * Turns a role and a scheme into a colour: each role method hands its three variants to pick(),
 * which calls the matching one on the set held by current(). No colour is cached, so after the set
 * is replaced the next call reads the new one, while colours already returned are plain values and
 * stay as they were. The name and id lookups read only availableColorSets and never touch the
 * current set.
 */
#include "game/foundation/colors.h"

#include "game/foundation/original_color_set.h"

namespace game {
namespace {

using Variant = engine::Color (ColorSet::*)() const;

// The scheme's variant of one role of the current set; transparent black for other schemes.
engine::Color pick(ColorScheme scheme, Variant red, Variant green, Variant blue) {
  const ColorSet& set = Colors::currentColorSet();
  switch (scheme) {
    case ColorScheme::COLOR_GREEN:
      // A call through a pointer to a virtual method still dispatches on the object, so the
      // derived set's override runs.
      return (set.*green)();
    case ColorScheme::COLOR_BLUE:
      return (set.*blue)();
    case ColorScheme::COLOR_RED:
      return (set.*red)();
    default:
      return {0, 0, 0, 0};
  }
}

}  // namespace

// The set is made on first use, so it exists even for a caller that runs during static
// initialization. Returning the pointer by reference lets the two replacing methods swap the set
// in place; both assign a new object, so it is not left null.
std::unique_ptr<ColorSet>& Colors::current() {
  static std::unique_ptr<ColorSet> set = std::make_unique<OriginalColorSet>();
  return set;
}

const ColorSet& Colors::currentColorSet() {
  return *current();
}

engine::Color Colors::genericPath(ColorScheme scheme) {
  // The order is red, green, blue, unlike the enum's green, blue, red. All three share one type,
  // so a swapped pair would compile and show wrong colours.
  return pick(scheme, &ColorSet::genericPath_red, &ColorSet::genericPath_green,
              &ColorSet::genericPath_blue);
}

engine::Color Colors::genericPathGlow(ColorScheme scheme) {
  return pick(scheme, &ColorSet::genericPathGlow_red, &ColorSet::genericPathGlow_green,
              &ColorSet::genericPathGlow_blue);
}

engine::Color Colors::playerStroke(ColorScheme scheme) {
  return pick(scheme, &ColorSet::playerStroke_red, &ColorSet::playerStroke_green,
              &ColorSet::playerStroke_blue);
}

engine::Color Colors::buttonCircleStroke(ColorScheme scheme) {
  return playerStroke(scheme);
}

engine::Color Colors::dotAnimationFill(ColorScheme scheme) {
  return genericPath(scheme).withAlpha(0.9f);
}

engine::Color Colors::particleSystemColor(ColorScheme scheme) {
  return pick(scheme, &ColorSet::particleSystemColor_red, &ColorSet::particleSystemColor_green,
              &ColorSet::particleSystemColor_blue);
}

engine::Color Colors::particleSystemColor2(ColorScheme scheme) {
  return pick(scheme, &ColorSet::particleSystemColor2_red, &ColorSet::particleSystemColor2_green,
              &ColorSet::particleSystemColor2_blue);
}

engine::Color Colors::blackShieldColor(ColorScheme scheme) {
  return pick(scheme, &ColorSet::blackShieldColor_red, &ColorSet::blackShieldColor_green,
              &ColorSet::blackShieldColor_blue);
}

engine::Color Colors::colorShieldColor(ColorScheme scheme) {
  return pick(scheme, &ColorSet::colorShieldColor_red, &ColorSet::colorShieldColor_green,
              &ColorSet::colorShieldColor_blue);
}

engine::Color Colors::lightSpeedColor(ColorScheme scheme) {
  return pick(scheme, &ColorSet::lightSpeedColor_red, &ColorSet::lightSpeedColor_green,
              &ColorSet::lightSpeedColor_blue);
}

std::string Colors::colorName(ColorScheme scheme) {
  switch (scheme) {
    case ColorScheme::COLOR_GREEN:
      return "green";
    case ColorScheme::COLOR_BLUE:
      return "blue";
    case ColorScheme::COLOR_RED:
      return "red";
    case ColorScheme::COLOR_PURPLE:
      return "purple";
  }
  return "";
}

std::string Colors::colorSetName(std::string_view id) {
  for (const ColorSetData& set : availableColorSets) {
    // "DEFAULT" gives "ORIGINAL COLORS", while "default" matches no row and gives an empty string.
    if (set.id == id)
      return set.name;
  }
  return "";
}

std::string Colors::colorSetId(std::string_view name) {
  for (const ColorSetData& set : availableColorSets) {
    if (set.name == name)
      return set.id;
  }
  return "";
}

// Installing "DEFAULT" again still destroys the old object, so a reference kept from
// currentColorSet() dangles afterwards. A new row in availableColorSets also needs a branch here
// before it can be installed.
void Colors::setCurrentColorSet(std::string_view id) {
  if (id == defaultColorSetName)
    current() = std::make_unique<OriginalColorSet>();
}

void Colors::resetForTests() {
  current() = std::make_unique<OriginalColorSet>();
}

}  // namespace game
