/*
 * Compares chart entries field by field and movement type texts by group, with "poum" and
 * "diamond" counted as one movement in both static tests.
 */
#include "game/gameplay/motion_control.h"

#include <utility>

namespace game {

MotionControl::MotionControl(int32_t beat, std::string type, bool half, int32_t part)
    : beat(beat), half(half), part(part), type(std::move(type)) {}

bool MotionControl::equals(const MotionControl& other) const {
  return beat == other.beat && type == other.type && half == other.half && part == other.part;
}

bool MotionControl::areSameType(std::string_view type1, std::string_view type2) {
  if (type1 == type2)
    return true;
  return (type1 == TYPE_FRONT && type2 == TYPE_DIAMOND) ||
         (type1 == TYPE_DIAMOND && type2 == TYPE_FRONT);
}

bool MotionControl::areOppositeType(std::string_view type1, std::string_view type2) {
  if (type1 == TYPE_BACK)
    return type2 == TYPE_FRONT || type2 == TYPE_DIAMOND;
  if (type1 == TYPE_FRONT || type1 == TYPE_DIAMOND)
    return type2 == TYPE_BACK;
  if (type1 == TYPE_LEFT)
    return type2 == TYPE_RIGHT;
  if (type1 == TYPE_RIGHT)
    return type2 == TYPE_LEFT;
  // Reached by "none", "up", "finish" and any unknown text: they have no opposite, though
  // areSameType still matches each with itself.
  return false;
}

}  // namespace game
