/*
 * Keeps the heart count and makes the pictures follow it. Single removals and additions act at
 * once, while filling and emptying the row run as routines that wait between hearts. The count can
 * change during those waits, so both routines compare it with the heart's index again at each
 * turn.
 */
#include "game/gameplay/judge/heart_in_game_display.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/widgets/heart.h"

namespace game {

void HeartInGameDisplay::animateIn() {
  startRoutine(animate());
}

engine::Routine HeartInGameDisplay::animate() {
  for (int i = 0; i < HEART_COUNT; ++i) {
    if (i > 0)
      co_await engine::waitForSeconds(HEART_INTERVAL);
    if (Heart* heart = heartAt(i); heart && i < currentHearts)
      heart->animate();
  }
}

void HeartInGameDisplay::removeOneHeart() {
  if (currentHearts <= 0)
    return;
  // Lowered first, because the new count is also the index of the rightmost full heart: from 3 to
  // 2, hearts[2] empties.
  --currentHearts;
  if (Heart* heart = heartAt(currentHearts))
    heart->emptyHeart();
}

void HeartInGameDisplay::addOneHeart() {
  if (currentHearts > HEART_COUNT - 1)
    return;
  if (Heart* heart = heartAt(currentHearts))
    heart->animate();
  ++currentHearts;
}

void HeartInGameDisplay::removeAllHearts() {
  if (currentHearts != 0)
    startRoutine(animateOut(currentHearts - 1, 0));
}

engine::Routine HeartInGameDisplay::animateOut(int from, int to) {
  currentHearts = 0;
  for (int i = from; i >= to; --i) {
    if (Heart* heart = heartAt(i); heart && i >= currentHearts)
      heart->emptyHeart();
    // No wait after the last heart, so the routine ends with it.
    if (i > to)
      co_await engine::waitForSeconds(HEART_INTERVAL);
  }
}

Heart* HeartInGameDisplay::heartAt(int index) const {
  return index >= 0 && index < HEART_COUNT ? hearts[index].get() : nullptr;
}

HeartInGameDisplay& createHeartInGameDisplay(engine::SceneObject& parent) {
  engine::SceneObject& row = engine::SceneObject::create("HeartInGameDisplay", &parent);
  engine::ui::RectTransform::of(row).setSizeDelta(
      {(HeartInGameDisplay::HEART_COUNT - 1) * HEART_PITCH + HEART_WIDTH, HEART_HEIGHT});
  auto& display = row.addComponent<HeartInGameDisplay>();
  for (int i = 0; i < HeartInGameDisplay::HEART_COUNT; ++i) {
    Heart& heart = createHeart(row, "Heart" + std::to_string(i + 1));
    // Offsets are -200, 0 and 200; the 1 is the middle index of three hearts and centres the row
    // only for that count.
    engine::ui::RectTransform::of(heart.object())
        .setAnchoredPosition({(static_cast<float>(i) - 1) * HEART_PITCH, 0});
    display.hearts[i] = &heart;
  }
  return display;
}

}  // namespace game
