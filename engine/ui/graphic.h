// Graphic: base of everything a canvas draws (Image, Text). A graphic has a colour, a tint
// that a button or an animation sets on top of it, and may be a target of the pointer's hit
// test. Its picture is built in its own space (origin at the pivot) and kept: setters that
// change something bump its version, and only a change of its look or of its rectangle builds
// the picture again. Moving the element never does.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {
class Texture;
}  // namespace engine

namespace engine::ui {

class CanvasRenderer;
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

/// A quad ready to draw, in the graphic's own space: corners bottom-left, bottom-right,
/// top-right, top-left, with texture coordinates of the texture itself (v down).
struct UiQuad {
  Vec2 corners[4];
  Vec2 uvs[4];
  Color color;
  /// An axis-aligned rectangle, cut exactly at a mask's edge; other quads (the triangles of
  /// round shapes, as quads whose last corner repeats) are only left out when outside.
  bool rectangle = true;
};

/// A run of quads with one texture. `ownColor` quads keep their colour (a rich-text tag's) and
/// take only the graphic's alpha; the others are multiplied by the graphic's colour.
struct UiBatch {
  const Texture* texture = nullptr;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  bool ownColor = false;
};

/// A graphic's picture: its quads in batches, and the box around them (own space).
struct UiGeometry {
  std::vector<UiQuad> quads;
  std::vector<UiBatch> batches;
  Rect bounds;
  void clear();
  void add(const UiQuad& quad, const Texture* texture, bool ownColor = false);
};

/// What a picture is built with: the fonts of the renderer that draws it, and the screen pixels
/// per canvas unit where it is drawn.
struct GraphicContext {
  CanvasRenderer* renderer = nullptr;
  float pixelsPerUnit = 1;
};

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void setColor(Color c);
  /// A second multiplier, owned by controls (a button's pressed tint); white by default.
  Color tint() const { return tint_; }
  void setTint(Color c);
  /// The pointer's hit test sees this graphic.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool v) { raycastTarget_ = v; }

  /// Colour times tint, with the alpha of the canvas groups above multiplied in.
  Color drawColor() const;
  RectTransform& rectTransform() const;

  /// Changes whenever something that shows changes (colour, tint, sprite, text...).
  std::uint32_t version() const { return version_; }
  /// Changes whenever any graphic's version changes: while it stays, no graphic looks
  /// different, so the renderer need not look at those it left out.
  static std::uint32_t looksVersion() { return looks_; }
  /// The picture for `rect` (this element's own rectangle), built again only when the look,
  /// the rectangle or (for text) the pixel scale or the renderer's fonts changed since the last
  /// call.
  /// `rebuilt` tells which. The reference lives until the next call.
  const UiGeometry& geometry(const Rect& rect, const GraphicContext& context, bool* rebuilt);

  /// Appends this graphic's triangles in its own space (texture coordinates 0-1 of its sprite).
  /// Text adds none: its glyphs come from its layout.
  virtual void populate(UiMesh& /*mesh*/) const {}

 protected:
  void awake() override;
  /// Something that shows changed, the picture stays (a colour).
  void markChanged() {
    ++version_;
    ++looks_;
  }
  /// The picture must be built again.
  void markGeometryChanged() {
    markChanged();
    geometryValid_ = false;
  }
  /// Builds the picture into `out` (empty): populate()'s triangles on meshTexture().
  virtual void buildGeometry(UiGeometry& out, const Rect& rect, const GraphicContext& context);
  /// The texture of populate()'s mesh and the part of it the mesh's 0-1 coordinates span.
  virtual const Texture* meshTexture(UvRect& whole) const;
  /// True when the picture depends on the renderer's fonts and the pixels per unit (text).
  virtual bool usesFonts() const { return false; }

 private:
  inline static std::uint32_t looks_ = 0;
  std::uint32_t version_ = 0;  // first: read with enabled() in every pass, one cache line
  Color color_;
  Color tint_;
  bool raycastTarget_ = true;
  UiGeometry geometry_;
  bool geometryValid_ = false;
  Rect geometryRect_;
  float geometryScale_ = 0;
  std::uint64_t geometryFonts_ = 0;  // the serial of the renderer whose fonts drew it
};

}  // namespace engine::ui
