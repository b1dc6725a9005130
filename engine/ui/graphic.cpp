#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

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
  vertices.insert(vertices.end(), {bl, tl, tr, bl, tr, br});
}

void Graphic::awake() {
  RectTransform::of(object());
}

RectTransform& Graphic::rectTransform() const {
  return RectTransform::of(object());
}

Color Graphic::drawColor() const {
  const float groups = CanvasGroup::alphaAt(object());
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * groups};
}

}  // namespace engine::ui
