// MainCameraRenderEffects: an optional full-screen material pass after the main camera has
// drawn (the renderer copies the image through it; without one, unchanged).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"

namespace game {

class MainCameraRenderEffects final : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;

  /// The material the camera's image passes through; nullptr passes it unchanged.
  void setEffectsMaterial(std::shared_ptr<engine::Material> material);
  const std::shared_ptr<engine::Material>& effectsMaterial() const { return effectsMaterial_; }

 protected:
  void start() override;

 private:
  std::shared_ptr<engine::Material> effectsMaterial_;
};

}  // namespace game
