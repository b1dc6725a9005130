#include "engine/ui/vertical_layout_group.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
template <class Visit>
void forEachRow(const SceneObject& object, Visit visit) {
  for (SceneObject* child : object.children()) {
    if (!child->alive() || !child->activeSelf())
      continue;
    if (auto* rt = child->getComponent<RectTransform>())
      visit(*rt);
  }
}
}  // namespace

void VerticalLayoutGroup::awake() {
  RectTransform::of(object());
}

float VerticalLayoutGroup::preferredHeight() const {
  float height = padding.top + padding.bottom;
  int rows = 0;
  forEachRow(object(), [&](RectTransform& rt) {
    height += rt.size().y;
    ++rows;
  });
  return height + spacing * static_cast<float>(rows > 0 ? rows - 1 : 0);
}

void VerticalLayoutGroup::layoutChildren() {
  RectTransform& self = RectTransform::of(object());
  if (fitHeight) {
    const float height = preferredHeight();
    if (self.size().y != height)
      self.setSize({self.size().x, height});
  }
  const Rect area = self.rect();
  const float width = area.width - padding.left - padding.right;
  float cursor = area.y + area.height - padding.top;
  forEachRow(object(), [&](RectTransform& row) {
    // Rows hang from the element's top-left corner; the anchored position places their pivot.
    row.setAnchors({0, 1}, {0, 1});
    if (controlChildWidth && row.size().x != width)
      row.setSize({width, row.size().y});
    const Vec2 size = row.size();
    const float x = padding.left + (width - size.x) * childAlignment + size.x * row.pivot().x;
    const float y = cursor - (area.y + area.height) - size.y * (1 - row.pivot().y);
    if (row.anchoredPosition() != Vec2{x, y})
      row.setAnchoredPosition({x, y});
    cursor -= size.y + spacing;
  });
}

}  // namespace engine::ui
