// Graphic: base of everything a canvas draws (Image, Text). A graphic has a colour, a tint
// that a button or an animation sets on top of it, and may be a target of the pointer's hit
// test. Its geometry is built in its own space (origin at the pivot) by populate().
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

class RectTransform;

/// One corner of a drawn triangle: position in the graphic's own space (canvas units), texture
/// coordinate inside its sprite (0-1, y up), and a colour multiplier.
struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

/// Triangles, three vertices each.
struct UiMesh {
  std::vector<UiVertex> vertices;
  /// Triangles added one by one; while 0, every six vertices are one addQuad() rectangle.
  int looseTriangles = 0;
  void addTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
  void addQuad(const Rect& r, const Rect& uv, Color color = {});
};

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  /// A second multiplier, owned by controls (a button's pressed tint); white by default.
  Color tint() const { return tint_; }
  void setTint(Color c) { tint_ = c; }
  /// The pointer's hit test sees this graphic.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool v) { raycastTarget_ = v; }

  /// Colour times tint, with the alpha of the canvas groups above multiplied in.
  Color drawColor() const;
  RectTransform& rectTransform() const;

  /// Appends this graphic's triangles in its own space. Text adds none: its glyphs come from
  /// Text::layout, one texture per glyph page.
  virtual void populate(UiMesh& /*mesh*/) const {}

 protected:
  void awake() override;

 private:
  Color color_;
  Color tint_;
  bool raycastTarget_ = true;
};

}  // namespace engine::ui
