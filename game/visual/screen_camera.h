// ScreenCamera: the overlay camera, sized to the screen's height pixel for pixel when it starts.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

namespace game {

class ScreenCamera final : public engine::Component {
 public:
  engine::Ref<engine::Camera> screenCamera;

 protected:
  void start() override;
};

}  // namespace game
