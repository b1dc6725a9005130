// RectMask: clips the drawing and the hit test of everything under an element to its
// rectangle (a scroll view's viewport).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class RectMask : public Component {
 protected:
  void awake() override { RectTransform::of(object()); }
};

}  // namespace engine::ui
