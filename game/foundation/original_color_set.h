// OriginalColorSet: the game's one colour set, listed as "ORIGINAL COLORS".
#pragma once

#include "game/foundation/color_set.h"

namespace game {

// Supplies fixed colours through the ColorSet interface, so callers holding a ColorSet get these
// values by virtual call. Each role has a red, a green and a blue variant, returned by value as
// red, green, blue and alpha between 0 and 1. The class holds no state, so calls may come in any
// order.
class OriginalColorSet : public ColorSet {
 public:
  engine::Color genericPath_red() const override { return {0.95f, 0.6f, 0.55f, 1}; }
  // The suffix names the variant, not the hue: this green variant is strongest in its blue
  // channel.
  engine::Color genericPath_green() const override { return {0.56f, 0.62f, 1, 1}; }
  engine::Color genericPath_blue() const override { return {0.6f, 0.85f, 1, 1}; }
  // The glow colours are translucent, with alphas from 0.6 to 0.75, while the path colours above
  // are opaque.
  engine::Color genericPathGlow_red() const override { return {0.95f, 0.3f, 0.275f, 0.7f}; }
  engine::Color genericPathGlow_green() const override { return {0.39f, 0.39f, 0.84f, 0.6f}; }
  engine::Color genericPathGlow_blue() const override { return {0.3f, 0.65f, 1, 0.75f}; }
  engine::Color playerStroke_red() const override { return {1, 0.35f, 0.3f, 1}; }
  engine::Color playerStroke_green() const override { return {0.4f, 0.75f, 1, 1}; }
  engine::Color playerStroke_blue() const override { return {0.45f, 0.75f, 1, 1}; }
  // Both particle colour groups stay slightly translucent, with alphas of 0.85 or 0.9.
  engine::Color particleSystemColor_red() const override { return {1, 0.7f, 0, 0.9f}; }
  engine::Color particleSystemColor_green() const override { return {0.8f, 0.4f, 0.8f, 0.85f}; }
  engine::Color particleSystemColor_blue() const override { return {0.35f, 0.85f, 0.75f, 0.9f}; }
  engine::Color particleSystemColor2_red() const override { return {0.5f, 0, 0.5f, 0.9f}; }
  engine::Color particleSystemColor2_green() const override { return {0.45f, 0.5f, 1, 0.9f}; }
  engine::Color particleSystemColor2_blue() const override { return {0.25f, 0.5f, 0.85f, 0.9f}; }
  engine::Color blackShieldColor_red() const override { return {1, 0, 0, 1}; }
  engine::Color blackShieldColor_green() const override { return {0.2f, 0.2f, 0.7f, 1}; }
  engine::Color blackShieldColor_blue() const override { return {0, 0.4f, 0.7f, 1}; }
  engine::Color colorShieldColor_red() const override { return {0.7f, 0.25f, 0.25f, 1}; }
  // The green and blue variants are equal here, so this role cannot tell those two apart.
  engine::Color colorShieldColor_green() const override { return {0.1f, 0.3f, 0.7f, 1}; }
  engine::Color colorShieldColor_blue() const override { return {0.1f, 0.3f, 0.7f, 1}; }
  engine::Color lightSpeedColor_red() const override { return {0.7f, 0.1f, 0.1f, 1}; }
  // Equal red and green with little blue make this variant yellow.
  engine::Color lightSpeedColor_green() const override { return {0.9f, 0.9f, 0.2f, 1}; }
  engine::Color lightSpeedColor_blue() const override { return {0.1f, 0.4f, 0.8f, 1}; }
};

}  // namespace game
