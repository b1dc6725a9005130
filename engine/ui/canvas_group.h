// CanvasGroup: alpha, interactivity and hit-testing for an element and everything under it.
// Groups nest: alphas multiply; one non-interactable or non-blocking group anywhere above
// switches its subtree off.
#pragma once

#include "engine/core/component.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void setAlpha(float alpha) { alpha_ = alpha; }
  /// Buttons, sliders and scroll views under a non-interactable group ignore the pointer.
  bool interactable() const { return interactable_; }
  void setInteractable(bool v) { interactable_ = v; }
  /// False lets the pointer pass through the subtree to what lies behind it.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool v) { blocksRaycasts_ = v; }

  /// The product of the alphas of the enabled groups on `object` and above it.
  static float alphaAt(const SceneObject& object);
  static bool interactableAt(const SceneObject& object);
  static bool blocksRaycastsAt(const SceneObject& object);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace engine::ui
