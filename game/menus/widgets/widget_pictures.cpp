/*
 * Holds the shared helpers for putting a named picture on a widget's image and for finding an
 * image below an object. A null from the search can be passed straight to showPicture(), which
 * logs it.
 */
#include "game/menus/widgets/widget_pictures.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/foundation/asset_loader.h"

namespace game::widgets {

void showPicture(engine::ui::Image* image, std::string_view picture, std::string_view widget,
                 const engine::SceneObject& object) {
  if (!image) {
    engine::log(std::string(widget) + ": no image on \"" + object.name() + "\" to show \"" +
                std::string(picture) + "\"; nothing shown");
    return;
  }
  AssetLoader::setSprite(*image, picture);
}

engine::ui::Image* firstChildImage(const engine::SceneObject& object) {
  for (const engine::SceneObject* child : object.children()) {
    if (!child->alive())
      continue;
    // Searches one child's whole subtree before the next sibling, so a nested image under the
    // first child wins over one directly on the second.
    if (auto* image = child->getComponentInChildren<engine::ui::Image>())
      return image;
  }
  return nullptr;
}

}  // namespace game::widgets
