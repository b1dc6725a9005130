// Image: a sprite (or a plain colour) in the element's rectangle, drawn whole or filled:
// horizontally, vertically or radially by a fill amount from 0 to 1. The ellipse and ring
// shapes let a plain-colour image draw round controls without a sprite.
#pragma once

#include <memory>

#include "engine/ui/graphic.h"

namespace engine {
struct Sprite;
}  // namespace engine

namespace engine::ui {

class Image : public Graphic {
 public:
  enum class Type { SIMPLE, FILLED };
  enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL_360 };
  /// Where a fill starts. Horizontal: LEFT or RIGHT; vertical: BOTTOM or TOP; radial: the
  /// side of the rectangle the sweep starts from.
  enum class FillOrigin { BOTTOM, RIGHT, TOP, LEFT };
  enum class Shape { RECT, ELLIPSE, RING };

  /// The sprite drawn; none draws the plain colour.
  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<const Sprite> sprite);

  Type type() const { return type_; }
  void setType(Type type) { set(type_, type); }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { set(fillMethod_, m); }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(FillOrigin o) { set(fillOrigin_, o); }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool v) { set(fillClockwise_, v); }
  /// 0-1; clamped.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);

  Shape shape() const { return shape_; }
  void setShape(Shape shape) { set(shape_, shape); }
  /// Thickness of a ring as a fraction of its radius (0-1).
  float ringThickness() const { return ringThickness_; }
  void setRingThickness(float t) { set(ringThickness_, t); }

  void populate(UiMesh& mesh) const override;

 protected:
  const Texture* meshTexture(UvRect& whole) const override;

 private:
  template <class T>
  void set(T& field, T value) {
    if (field == value)
      return;
    field = value;
    markGeometryChanged();
  }
  void populateLinearFill(UiMesh& mesh, const Rect& r) const;
  void populateRadial(UiMesh& mesh, const Rect& r, float amount) const;

  std::shared_ptr<const Sprite> sprite_;
  Type type_ = Type::SIMPLE;
  FillMethod fillMethod_ = FillMethod::RADIAL_360;
  FillOrigin fillOrigin_ = FillOrigin::TOP;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
  Shape shape_ = Shape::RECT;
  float ringThickness_ = 0.2f;
};

}  // namespace engine::ui
