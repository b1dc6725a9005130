// Canvas: the root of a UI tree, drawn over the world. Its children are laid out in canvas
// units of a 2160 x 3840 portrait reference, scaled to the screen by matching its width, its
// height, or a blend of the two (0 = width, 1 = height). The canvas object itself sits at the
// screen's centre with that scale, so world matrices below it map canvas units to pixels.
// A root canvas keeps its tree (CanvasTree) between frames for the layout and the renderer.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

class CanvasTree;
class RectTransform;

class Canvas : public Component {
 public:
  static constexpr Vec2 REFERENCE_RESOLUTION{2160, 3840};

  /// 0 matches the reference width, 1 the height; in between blends them logarithmically.
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float match) { match_ = match; }
  /// Canvases with a higher order draw later (in front) and are hit first.
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  /// Pixels per canvas unit for a screen of `screenPixels`.
  float scaleFactorFor(Vec2 screenPixels) const;
  /// The present pixels per canvas unit.
  float scaleFactor() const { return scale_; }
  /// Places and sizes the canvas for the screen; the UI's layout pass calls it every frame.
  void fitScreen(Vec2 screenPixels);

  RectTransform& rectTransform() const;

  /// No canvas above it: it lays out and draws its whole tree, nested canvases included.
  bool isRoot() const;
  /// The UI's retained state of this canvas's tree (layout pass and renderer), made on first
  /// use; it lives as long as the canvas.
  CanvasTree& tree();
  /// Every canvas that has woken and is not yet freed, in the order they woke.
  static const std::vector<Canvas*>& awakeCanvases();

  Canvas();
  ~Canvas() override;

 protected:
  void awake() override;

 private:
  std::unique_ptr<CanvasTree> tree_;
  float match_ = 0;
  int sortingOrder_ = 0;
  float scale_ = 1;
};

}  // namespace engine::ui
