/*
 * Hands the material to the camera when it is set and again at start, so one chosen before
 * mainCamera was wired still arrives.
 */
#include "game/visual/main_camera_render_effects.h"

#include <utility>

namespace game {

void MainCameraRenderEffects::setEffectsMaterial(std::shared_ptr<engine::Material> material) {
  effectsMaterial_ = std::move(material);
  if (engine::Camera* camera = mainCamera.get())
    camera->setEffectsMaterial(effectsMaterial_);
}

void MainCameraRenderEffects::start() {
  if (engine::Camera* camera = mainCamera.get())
    camera->setEffectsMaterial(effectsMaterial_);
}

}  // namespace game
