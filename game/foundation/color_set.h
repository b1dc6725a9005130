// ColorSet: base class of the colour sets, 24 virtual colours in slot order;
// every base version is transparent black. OriginalColorSet is the one real set.
#pragma once

#include "engine/core/math.h"

namespace game {

// Supplies the colours that Colors asks for by role and scheme. Colors calls these methods through
// member pointers typed on this class, so a derived set takes effect by overriding them with the
// same const signature. None is pure: a set that leaves one out still compiles and shows that role
// as fully transparent.
class ColorSet {
 public:
  // Colors owns the set through a unique_ptr to this base, so deleting a derived set needs a
  // virtual destructor.
  virtual ~ColorSet() = default;

  // The genericPath colours also feed Colors::dotAnimationFill, which replaces their alpha with
  // 0.9; left at this default, they are invisible as a path but nearly opaque black as a dot fill.
  virtual engine::Color genericPath_red() const { return {0, 0, 0, 0}; }
  virtual engine::Color genericPath_green() const { return {0, 0, 0, 0}; }
  virtual engine::Color genericPath_blue() const { return {0, 0, 0, 0}; }
  virtual engine::Color genericPathGlow_red() const { return {0, 0, 0, 0}; }
  virtual engine::Color genericPathGlow_green() const { return {0, 0, 0, 0}; }
  virtual engine::Color genericPathGlow_blue() const { return {0, 0, 0, 0}; }
  // The playerStroke colours serve buttonCircleStroke too, so overriding them changes both.
  virtual engine::Color playerStroke_red() const { return {0, 0, 0, 0}; }
  virtual engine::Color playerStroke_green() const { return {0, 0, 0, 0}; }
  virtual engine::Color playerStroke_blue() const { return {0, 0, 0, 0}; }
  virtual engine::Color particleSystemColor_red() const { return {0, 0, 0, 0}; }
  virtual engine::Color particleSystemColor_green() const { return {0, 0, 0, 0}; }
  virtual engine::Color particleSystemColor_blue() const { return {0, 0, 0, 0}; }
  virtual engine::Color particleSystemColor2_red() const { return {0, 0, 0, 0}; }
  virtual engine::Color particleSystemColor2_green() const { return {0, 0, 0, 0}; }
  virtual engine::Color particleSystemColor2_blue() const { return {0, 0, 0, 0}; }
  virtual engine::Color blackShieldColor_red() const { return {0, 0, 0, 0}; }
  virtual engine::Color blackShieldColor_green() const { return {0, 0, 0, 0}; }
  virtual engine::Color blackShieldColor_blue() const { return {0, 0, 0, 0}; }
  virtual engine::Color colorShieldColor_red() const { return {0, 0, 0, 0}; }
  virtual engine::Color colorShieldColor_green() const { return {0, 0, 0, 0}; }
  virtual engine::Color colorShieldColor_blue() const { return {0, 0, 0, 0}; }
  virtual engine::Color lightSpeedColor_red() const { return {0, 0, 0, 0}; }
  virtual engine::Color lightSpeedColor_green() const { return {0, 0, 0, 0}; }
  virtual engine::Color lightSpeedColor_blue() const { return {0, 0, 0, 0}; }
};

}  // namespace game
