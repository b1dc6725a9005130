/*
 * Shows a result as a row of three hearts by replacing pictures, not by hiding objects.
 * createHearts() gives all three the full picture, and start() later puts the empty one on those
 * the count does not reach. The count is read only in start(), so changing it afterwards has no
 * effect on the row.
 */
#include "game/menus/widgets/hearts.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/asset_loader.h"
#include "game/menus/widgets/widget_pictures.h"
#include "game_asset_names.h"

namespace game {

namespace sprites = asset_names::sprites;

void Hearts::start() {
  AssetLoader::initialize();
  // Each heart has its own threshold, so no clamping is needed. With hearts = 1 the tests 1 <= 2
  // and 1 <= 1 empty the third and second, while 1 <= 0 fails and the first stays full.
  emptyWhen(hearts <= 2, Heart3, "Heart3");
  emptyWhen(hearts <= 1, Heart2, "Heart2");
  emptyWhen(hearts <= 0, Heart1, "Heart1");
}

void Hearts::emptyWhen(bool condition, const engine::Ref<engine::SceneObject>& heart,
                       const char* field) {
  if (!condition)
    return;
  if (engine::SceneObject* target = heart.get()) {
    widgets::showPicture(target->getComponentInChildren<engine::ui::Image>(),
                         sprites::BIGHEART_EMPTY, "Hearts", *target);
  } else {
    engine::log("Hearts: " + std::string(field) + " of \"" + object().name() +
                "\" is not set; it stays as it is");
  }
}

Hearts& createHearts(engine::SceneObject& parent, int hearts) {
  engine::SceneObject& row = engine::SceneObject::create("Hearts", &parent);
  engine::ui::RectTransform::of(row).setSizeDelta(
      {2 * BIG_HEART_PITCH + BIG_HEART_WIDTH, BIG_HEART_HEIGHT});
  // The count and the three references are filled in after the component is added, so this relies
  // on start() running later and not inside addComponent().
  auto& widget = row.addComponent<Hearts>();
  widget.hearts = hearts;
  engine::Ref<engine::SceneObject>* fields[] = {&widget.Heart1, &widget.Heart2, &widget.Heart3};
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject& heart =
        engine::SceneObject::create("BigHeart" + std::to_string(i + 1), &row);
    auto& rect = engine::ui::RectTransform::of(heart);
    rect.setSizeDelta({BIG_HEART_WIDTH, BIG_HEART_HEIGHT});
    // Gives x = -440, 0 and 440. The outer hearts reach 200 further on each side, which makes
    // 1280, the width set on the row.
    rect.setAnchoredPosition({(static_cast<float>(i) - 1) * BIG_HEART_PITCH, 0});
    auto& image = heart.addComponent<engine::ui::Image>();
    image.setRaycastTarget(false);
    AssetLoader::setSprite(image, sprites::BIG_HEART);
    *fields[i] = &heart;
  }
  return widget;
}

}  // namespace game
