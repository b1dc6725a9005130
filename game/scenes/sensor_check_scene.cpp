/*
 * Assembles the sensor check in code: a camera, a canvas, and the measuring component joined to a
 * view that is laid out on that canvas.
 */
#include "game/scenes/sensor_check_scene.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "game/foundation/colors.h"
#include "game/scenes/sensor_check.h"

namespace game {

namespace {

void buildSensorCheck() {
  auto& cameraObject = engine::SceneObject::create("Main Camera");
  cameraObject.setLocalPosition({0, 0, -10});
  auto& camera = cameraObject.addComponent<engine::Camera>();
  const engine::ScreenSize screen = engine::screenSize();
  // Half the screen's height in world units, so that one unit spans PIXELS_PER_UNIT pixels: were
  // that 100, a height of 1920 would give 9.6.
  camera.setOrthographicSize(static_cast<float>(screen.height) * 0.5f / engine::PIXELS_PER_UNIT);
  camera.setBackgroundColor(Colors::sceneBackground());

  auto& canvasObject = engine::SceneObject::create("Canvas");
  canvasObject.addComponent<engine::ui::Canvas>();
  auto& check = engine::SceneObject::create("SensorCheck").addComponent<SensorCheck>();
  // This size sets only the first arrangement; the component's update() refits the view to the
  // screen afterwards.
  check.setView(SensorCheckView::build(
      canvasObject, {static_cast<float>(screen.width), static_cast<float>(screen.height)}));
}

}  // namespace

void registerSensorCheckScene(engine::SceneManager& scenes) {
  scenes.registerScene(SENSOR_CHECK_SCENE, buildSensorCheck);
}

}  // namespace game
