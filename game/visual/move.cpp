#include "game/visual/move.h"

#include <cmath>

#include "engine/core/scene_object.h"

namespace game {

namespace {

float squaredDistance(engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

/// Normalised linear interpolation the short way round, which is all a small step needs.
engine::Quat nlerp(engine::Quat from, engine::Quat to, float t) {
  const float dot = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
  const float sign = dot < 0 ? -1.0f : 1.0f;
  const engine::Quat q{engine::lerp(from.x, sign * to.x, t), engine::lerp(from.y, sign * to.y, t),
                       engine::lerp(from.z, sign * to.z, t), engine::lerp(from.w, sign * to.w, t)};
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

}  // namespace

void Move::start() {
  indexp = 0;
  indexo = 0;
  if (!points.empty())
    targetPos = points[0];
  if (!orients.empty())
    targetOr = orients[0];
}

void Move::update() {
  if (points.empty())
    return;
  currentPosiition = object().position();
  if (squaredDistance(currentPosiition, targetPos) < accuracy)
    advance();
  object().setPosition(engine::lerp(currentPosiition, targetPos, EASING));
  turn();
}

void Move::advance() {
  indexp = (indexp + 1) % static_cast<int>(points.size());
  targetPos = points[indexp];
  // The rotation index keeps its own count, so a list of rotations shorter than the list of
  // points wraps on its own instead of reading past its end.
  if (orients.empty())
    return;
  indexo = (indexo + 1) % static_cast<int>(orients.size());
  targetOr = orients[indexo];
}

void Move::turn() {
  if (orients.empty())
    return;
  const engine::Quat rotation =
      nlerp(object().rotation(), engine::Quat::fromEuler(targetOr), EASING);
  object().setEulerAngles(rotation.toEuler());
}

}  // namespace game
