// BackgroundTileLayer: one parallax layer of the background, a 3 × 3 grid of tiles of one size
// that scrolls downwards and, once its bottom row has left the screen, moves that row on top, so
// the layer seems to fall forever. The nine handles are named after the role each tile has now;
// recycling moves the tiles between roles. A plain part of BackgroundGrid: the tiles are scene
// objects of the scene.
#pragma once

#include <array>
#include <functional>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class BackgroundTileLayer {
 public:
  /// The nine roles; each tile is built by `make`, given its role's sprite slot: 0 for the
  /// centre, 1 for the four edges, 2 for the four corners.
  void create(const std::function<engine::SceneObject&(int slot)>& make);

  /// Puts the tiles at world (x, y, 0) around the centre, `t` world units apart.
  void place(float t);
  /// Moves the centre tile down by `step` (its local y) and lines the eight others up on it,
  /// `t` apart, keeping their x and z.
  void scrollAligned(float step, float t);
  /// Moves every tile down by `step`, each on its own.
  void scrollEach(float step);
  /// Once the bottom row's upper edge (its y + t / 2, local) is strictly below `edge`, moves that
  /// row `t` above the top row and rotates the roles. Answers whether it did.
  bool recycleBelow(float edge, float t);

  /// Calls `f` with every living tile.
  void forEach(const std::function<void(engine::SceneObject&)>& f) const;

  engine::Ref<engine::SceneObject> center;
  engine::Ref<engine::SceneObject> top;
  engine::Ref<engine::SceneObject> left;
  engine::Ref<engine::SceneObject> right;
  engine::Ref<engine::SceneObject> bottom;
  engine::Ref<engine::SceneObject> bottomLeft;
  engine::Ref<engine::SceneObject> bottomRight;
  engine::Ref<engine::SceneObject> topLeft;
  engine::Ref<engine::SceneObject> topRight;

 private:
  /// Every role's handle with its grid offset in tiles (column, row).
  struct Slot {
    engine::Ref<engine::SceneObject> BackgroundTileLayer::*role;
    int column;
    int row;
  };
  static const std::array<Slot, 9> SLOTS;
};

}  // namespace game
