// Move: carries its scene object around a loop of waypoints, 1 % of the remaining way per
// frame, so it slows as it arrives and turns to the next point once close enough. The fields
// are scene data, set when the scene is built.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class Move : public engine::Component {
 public:
  /// The share of the remaining way (and turn) covered each frame.
  static constexpr float EASING = 0.01f;

  /// Waypoints, world positions. With none the object stays where it is.
  std::vector<engine::Vec3> points;
  /// Euler rotations in degrees, one per point. With none the rotation is left alone.
  std::vector<engine::Vec3> orients;
  /// Squared distance, world units², below which a waypoint counts as reached.
  float accuracy = 0.01f;

  /// The world position read this frame.
  engine::Vec3 currentPosiition;
  engine::Vec3 targetPos;
  /// Euler degrees.
  engine::Vec3 targetOr;
  int indexp = 0;
  int indexo = 0;

 protected:
  void start() override;
  void update() override;

 private:
  void advance();
  void turn();
};

}  // namespace game
