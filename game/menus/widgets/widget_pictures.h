// The one step every widget takes when it starts: a picture by short name from the asset loader
// onto an image, with a logged line when the scene gave the widget no image to show it on.
// Private to this folder.
#pragma once

#include <string_view>

namespace engine {
class SceneObject;
namespace ui {
class Image;
}  // namespace ui
}  // namespace engine

namespace game::widgets {

/// Puts the picture `picture` on `image` through AssetLoader::setSprite (a missing picture
/// leaves the image's own); with no image, logs that `widget` on `object` has none to use.
void showPicture(engine::ui::Image* image, std::string_view picture, std::string_view widget,
                 const engine::SceneObject& object);

/// The first image found depth-first among the children of `object` (not on `object` itself).
engine::ui::Image* firstChildImage(const engine::SceneObject& object);

}  // namespace game::widgets
