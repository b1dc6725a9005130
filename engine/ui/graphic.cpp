/*
 * Builds a graphic's picture as quads grouped into batches by texture, and caches it. geometry()
 * compares its inputs with those of the last build; when they differ, buildGeometry() gets
 * triangles from populate() and a texture from meshTexture(), maps the coordinates and hands each
 * quad to UiGeometry::add(). Colour and tint stay out of the cache: their setters bump the
 * version, and drawColor() combines them on request.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

// A mesh uv (0..1 of the sprite, y up) as a texture coordinate inside the sprite's UV rectangle
// (v down).
Vec2 inSprite(UvRect whole, Vec2 uv) {
  // v0 and v1 are swapped to flip the axis: with v0 = 0.2 and v1 = 0.6, a mesh y of 0 gives 0.6
  // and a y of 1 gives 0.2.
  return {lerp(whole.u0, whole.u1, uv.x), lerp(whole.v1, whole.v0, uv.y)};
}

// Kept between builds, so a fill that animates allocates nothing once warm.
UiMesh& scratchMesh() {
  // One mesh per thread, and clear() keeps its capacity. The next call on the thread empties it,
  // so a populate() must not set off another build.
  thread_local UiMesh mesh;
  mesh.vertices.clear();
  mesh.looseTriangles = 0;
  return mesh;
}

}  // namespace

void UiMesh::addTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  ++looseTriangles;
}

void UiMesh::addQuad(const Rect& r, const Rect& uv, Color color) {
  const UiVertex bl{{r.x, r.y}, {uv.x, uv.y}, color};
  const UiVertex tl{{r.x, r.y + r.height}, {uv.x, uv.y + uv.height}, color};
  const UiVertex tr{{r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y + uv.height}, color};
  const UiVertex br{{r.x + r.width, r.y}, {uv.x + uv.width, uv.y}, color};
  // buildGeometry() relies on this order: it reads the first and third of each six vertices as
  // bottom-left and top-right.
  vertices.insert(vertices.end(), {bl, tl, tr, bl, tr, br});
}

void UiGeometry::clear() {
  quads.clear();
  batches.clear();
  bounds = {};
}

void UiGeometry::add(const UiQuad& quad, const Texture* texture, bool ownColor) {
  // Only the last batch is extended, which keeps the quads in the order they were added: textures
  // A, A, B, A make three batches.
  if (batches.empty() || batches.back().texture != texture || batches.back().ownColor != ownColor)
    batches.push_back({texture, static_cast<std::uint32_t>(quads.size()), 0, ownColor});
  ++batches.back().count;
  float x0 = quad.corners[0].x, x1 = x0, y0 = quad.corners[0].y, y1 = y0;
  for (const Vec2& c : quad.corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  // The first quad sets the box alone; merging it with the empty bounds would pull the box to the
  // origin. The quad is therefore stored after this test.
  if (!quads.empty()) {
    x0 = std::min(x0, bounds.x);
    y0 = std::min(y0, bounds.y);
    x1 = std::max(x1, bounds.x + bounds.width);
    y1 = std::max(y1, bounds.y + bounds.height);
  }
  bounds = {x0, y0, x1 - x0, y1 - y0};
  quads.push_back(quad);
}

void Graphic::awake() {
  RectTransform::of(object());
}

RectTransform& Graphic::rectTransform() const {
  return RectTransform::of(object());
}

void Graphic::setColor(Color c) {
  if (c == color_)
    return;
  color_ = c;
  markChanged();
}

void Graphic::setTint(Color c) {
  if (c == tint_)
    return;
  tint_ = c;
  markChanged();
}

Color Graphic::drawColor() const {
  // Alphas multiply: 0.8 in the colour, 0.5 in the tint and 0.5 from the groups give 0.2.
  const float groups = CanvasGroup::alphaAt(object());
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * groups};
}

const UiGeometry& Graphic::geometry(const Rect& rect, const GraphicContext& context,
                                    bool* rebuilt) {
  const bool fonts = usesFonts();
  // Scale and serial stay 0 for a graphic without fonts, so a zoom or another renderer does not
  // make its picture stale.
  const float scale = fonts ? context.pixelsPerUnit : 0;
  const std::uint64_t serial = fonts && context.renderer ? context.renderer->serial() : 0;
  const bool stale = !geometryValid_ || rect != geometryRect_ || scale != geometryScale_ ||
                     serial != geometryFonts_;
  if (rebuilt)
    *rebuilt = stale;
  if (stale) {
    geometry_.clear();
    buildGeometry(geometry_, rect, context);
    geometryValid_ = true;
    geometryRect_ = rect;
    geometryScale_ = scale;
    geometryFonts_ = serial;
  }
  return geometry_;
}

const Texture* Graphic::meshTexture(UvRect& whole) const {
  whole = {};
  return nullptr;
}

void Graphic::buildGeometry(UiGeometry& out, const Rect&, const GraphicContext&) {
  UiMesh& mesh = scratchMesh();
  populate(mesh);
  UvRect whole;
  const Texture* texture = meshTexture(whole);
  const auto& v = mesh.vertices;
  // A single loose triangle sends the whole mesh to the loop below; rectangles in it still draw
  // correctly there, as two triangles each.
  if (mesh.looseTriangles == 0) {
    for (std::size_t i = 0; i + 5 < v.size(); i += 6) {
      const UiVertex& bl = v[i];
      const UiVertex& tr = v[i + 2];
      const Vec2 low = inSprite(whole, bl.uv), high = inSprite(whole, tr.uv);
      out.add({{bl.position,
                {tr.position.x, bl.position.y},
                tr.position,
                {bl.position.x, tr.position.y}},
               {low, {high.x, low.y}, high, {low.x, high.y}},
               bl.color,
               true},
              texture);
    }
    return;
  }
  // Each triangle becomes a quad with its last corner repeated, and takes the colour of its first
  // vertex for the whole area.
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    out.add({{v[i].position, v[i + 1].position, v[i + 2].position, v[i + 2].position},
             {inSprite(whole, v[i].uv), inSprite(whole, v[i + 1].uv), inSprite(whole, v[i + 2].uv),
              inSprite(whole, v[i + 2].uv)},
             v[i].color,
             false},
            texture);
  }
}

}  // namespace engine::ui
