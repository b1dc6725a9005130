/*
 * Runs the layer through one table, SLOTS, which pairs each handle with its column and row, so
 * creating, placing and scrolling are loops over the same nine entries. create() has to fill the
 * handles before the other calls have anything to move. After a scroll, recycleBelow() tests the
 * bottom row and, when it moves that row, passes the handles on between roles. The table itself
 * stays fixed: a tile's place in the grid follows from the handle that holds it now.
 */
#include "game/visual/background_tile_layer.h"

#include <utility>

#include "engine/core/scene_object.h"

namespace game {

namespace {

int spriteSlot(int column, int row) {
  if (column == 0 && row == 0)
    return 0;
  return column == 0 || row == 0 ? 1 : 2;
}

}  // namespace

const std::array<BackgroundTileLayer::Slot, 9> BackgroundTileLayer::SLOTS{{
    {&BackgroundTileLayer::center, 0, 0},
    {&BackgroundTileLayer::top, 0, 1},
    {&BackgroundTileLayer::left, -1, 0},
    {&BackgroundTileLayer::right, 1, 0},
    {&BackgroundTileLayer::bottom, 0, -1},
    {&BackgroundTileLayer::bottomLeft, -1, -1},
    {&BackgroundTileLayer::bottomRight, 1, -1},
    {&BackgroundTileLayer::topLeft, -1, 1},
    {&BackgroundTileLayer::topRight, 1, 1},
}};

void BackgroundTileLayer::create(const std::function<engine::SceneObject&(int slot)>& make) {
  for (const Slot& slot : SLOTS)
    this->*slot.role = &make(spriteSlot(slot.column, slot.row));
}

void BackgroundTileLayer::place(float t) {
  for (const Slot& slot : SLOTS) {
    if (engine::SceneObject* tile = (this->*slot.role).get())
      tile->setPosition({static_cast<float>(slot.column) * t, static_cast<float>(slot.row) * t, 0});
  }
}

void BackgroundTileLayer::scrollAligned(float step, float t) {
  engine::SceneObject* middle = center.get();
  if (!middle)
    return;
  // Taken before the loop, because the loop moves the centre tile as well. With the centre at 3,
  // `step` 0.5 and `t` 10, y is 2.5 and the rows land at 12.5, 2.5 and -7.5.
  const float y = middle->localPosition().y - step;
  for (const Slot& slot : SLOTS) {
    if (engine::SceneObject* tile = (this->*slot.role).get()) {
      const engine::Vec3 p = tile->localPosition();
      tile->setLocalPosition({p.x, y + static_cast<float>(slot.row) * t, p.z});
    }
  }
}

void BackgroundTileLayer::scrollEach(float step) {
  forEach([step](engine::SceneObject& tile) {
    tile.setLocalPosition(tile.localPosition() - engine::Vec3{0, step, 0});
  });
}

bool BackgroundTileLayer::recycleBelow(float edge, float t) {
  const engine::SceneObject* lowest = bottom.get();
  const engine::SceneObject* highest = top.get();
  if (!lowest || !highest || !(lowest->localPosition().y + t / 2 < edge))
    return false;
  const engine::Vec3 p = highest->localPosition();
  // The new places are measured from the top tile, so they are set while `top` still names it.
  // With the top tile at y 10 and `t` 10, the row lands at 20.
  const std::array<std::pair<engine::SceneObject*, float>, 3> risen{
      {{bottomLeft.get(), -t}, {bottom.get(), 0}, {bottomRight.get(), t}}};
  for (const auto& [tile, x] : risen) {
    if (tile)
      tile->setLocalPosition(p + engine::Vec3{x, t, 0});
  }
  // The old bottom row is parked in locals, since the next three lines overwrite its handles.
  // After that each row takes over the one above it before that one is refilled.
  auto oldBottomLeft = std::move(bottomLeft), oldBottom = std::move(bottom),
       oldBottomRight = std::move(bottomRight);
  bottomLeft = std::move(left);
  bottom = std::move(center);
  bottomRight = std::move(right);
  left = std::move(topLeft);
  center = std::move(top);
  right = std::move(topRight);
  topLeft = std::move(oldBottomLeft);
  top = std::move(oldBottom);
  topRight = std::move(oldBottomRight);
  return true;
}

void BackgroundTileLayer::forEach(const std::function<void(engine::SceneObject&)>& f) const {
  for (const Slot& slot : SLOTS) {
    if (engine::SceneObject* tile = (this->*slot.role).get())
      f(*tile);
  }
}

}  // namespace game
