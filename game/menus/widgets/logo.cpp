/*
 * Puts one whole picture file on an image, sizes the element to the file's pixels and shrinks it
 * on portrait screens. start() does all the work, and showWholePicture() changes the image only
 * once the file has been loaded. createLogo() makes an object that is its own target, while a
 * scene may point logoImage elsewhere.
 */
#include "game/menus/widgets/logo.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/asset_loader.h"
#include "game/gameplay/constants.h"
#include "game_asset_names.h"

namespace game {

namespace {

// The picture on `image`, sized to its pixels; false when there is no such picture.
bool showWholePicture(engine::SceneObject& target, engine::ui::Image& image,
                      const std::string& path) {
  auto texture = loadPictureIfPresent(path);
  if (!texture)
    return false;
  // Measured before the texture is moved into the sprite; after that the local variable must not
  // be read.
  const engine::Vec2 size{static_cast<float>(texture->width()),
                          static_cast<float>(texture->height())};
  image.setSprite(engine::Sprite::whole(std::move(texture), path));
  engine::ui::RectTransform::of(target).setSize(size);
  return true;
}

}  // namespace

void Logo::start() {
  AssetLoader::initialize();
  engine::SceneObject* target = logoImage.get();
  auto* image = target ? target->getComponent<engine::ui::Image>() : nullptr;
  // One test covers both an unset or lost logoImage and a target without an Image.
  if (!image) {
    engine::log("Logo: \"" + object().name() + "\" has no logo image to show; nothing shown");
    return;
  }
  // The path is put together here instead of going through AssetLoader::setSprite, because the
  // texture itself is needed for its width and height.
  const std::string path = AssetLoader::baseFolder + asset_names::root_sprites::QUILLMERE_LOGO +
                           AssetLoader::assetSuffix;
  engine::log("Using logo image: " + path);
  if (!showWholePicture(*target, *image, path))
    engine::log("Logo: there is no picture " + path + "; the image keeps its own");
  // Applies even when the file was missing, so the image's own picture is scaled too. The factor
  // replaces any local scale the scene gave the target.
  if (Constants::PORTRAIT_MODE)
    target->setLocalScale({PORTRAIT_SCALE, PORTRAIT_SCALE, 1});
}

Logo& createLogo(engine::SceneObject& parent) {
  engine::SceneObject& object = engine::SceneObject::create("Logo", &parent);
  // No size is set, as start() takes it from the picture.
  engine::ui::RectTransform::of(object);
  object.addComponent<engine::ui::Image>().setRaycastTarget(false);
  auto& logo = object.addComponent<Logo>();
  logo.logoImage = &object;
  return logo;
}

}  // namespace game
