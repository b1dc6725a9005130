#include "game/scenes/ad_scene.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "game/foundation/colors.h"
#include "game/menus/ad_scene.h"
#include "game/menus/scene_names.h"

namespace game {

namespace {

void buildAdScene() {
  // Black for the one frame it shows, like the fade that led here.
  engine::SceneObject& camera = engine::SceneObject::create("Main Camera");
  camera.setLocalPosition({0, 0, -10});
  camera.addComponent<engine::Camera>().setBackgroundColor(Colors::sceneBackground());
  engine::SceneObject::create("AdScene").addComponent<AdScene>();
}

}  // namespace

void registerAdScene(engine::SceneManager& scenes) {
  scenes.registerScene(scene_names::AD_SCENE, buildAdScene);
}

}  // namespace game
