// HeartInGameDisplay: the three hearts of a game. It fills them one by one when the game
// starts (animateIn), empties one for each miss, empties all of them for a game over and
// refills them one at a time when the player continues. `currentHearts` is the count the move
// judge reads; the pictures follow it. createHeartInGameDisplay() makes the row of hearts.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class Heart;

class HeartInGameDisplay : public engine::Component {
 public:
  static constexpr int HEART_COUNT = 3;
  /// Seconds between two hearts of animate() and animateOut().
  static constexpr double HEART_INTERVAL = 0.1;

  /// The hearts, set in the scene, in display order (left to right).
  std::array<engine::Ref<Heart>, HEART_COUNT> hearts;
  /// The hearts the player has; 3 at creation.
  std::int32_t currentHearts = HEART_COUNT;

  /// Starts animate().
  void animateIn();
  /// The routine that fills hearts 0, 1 and 2, HEART_INTERVAL apart. A heart the count no
  /// longer covers by its turn (a miss came first) is left empty.
  engine::Routine animate();
  /// With hearts left: one fewer, and the rightmost full heart empties. Otherwise nothing.
  void removeOneHeart();
  /// Below 3 hearts: the heart at index currentHearts fills and the count grows. Otherwise
  /// nothing.
  void addOneHeart();
  /// With hearts left: starts animateOut(currentHearts - 1, 0).
  void removeAllHearts();
  /// The routine that sets currentHearts to 0 at once, then empties hearts `from` down to `to`,
  /// HEART_INTERVAL apart. A heart refilled meanwhile (addOneHeart) is left full.
  engine::Routine animateOut(int from, int to);

 private:
  Heart* heartAt(int index) const;
};

/// The display under `parent` (a canvas element): three hearts in a row, HEART_PITCH canvas
/// units apart, empty until animateIn().
HeartInGameDisplay& createHeartInGameDisplay(engine::SceneObject& parent);

inline constexpr float HEART_PITCH = 200;

}  // namespace game
