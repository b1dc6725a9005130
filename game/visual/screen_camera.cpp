/*
 * Sizes the camera once at start, at 100 pixels per unit: height 1920 gives 9.6.
 */
#include "game/visual/screen_camera.h"

#include "engine/render/screen.h"

namespace game {

void ScreenCamera::start() {
  if (engine::Camera* camera = screenCamera.get())
    camera->setOrthographicSize(static_cast<float>(engine::screenSize().height) * 0.5f / 100);
}

}  // namespace game
