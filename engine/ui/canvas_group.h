// CanvasGroup: alpha, interactivity and hit-testing for an element and everything under it.
// Groups nest: alphas multiply; one non-interactable or non-blocking group anywhere above
// switches its subtree off. While no group anywhere is switched off, the answers need no
// search up the hierarchy.
#pragma once

#include "engine/core/component.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  ~CanvasGroup() override;

  float alpha() const { return alpha_; }
  void setAlpha(float alpha) { alpha_ = alpha; }
  /// Buttons, sliders and scroll views under a non-interactable group ignore the pointer.
  bool interactable() const { return interactable_; }
  void setInteractable(bool v);
  /// False lets the pointer pass through the subtree to what lies behind it.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool v);

  /// The product of the alphas of the enabled groups on `object` and above it.
  static float alphaAt(const SceneObject& object);
  static bool interactableAt(const SceneObject& object);
  static bool blocksRaycastsAt(const SceneObject& object);

 private:
  // Groups that exist with interactable or blocksRaycasts off (enabled or not).
  inline static int notInteractable_ = 0;
  inline static int notBlocking_ = 0;
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace engine::ui
