/*
 * Filters an element's children down to rows, then sizes the element and hangs the rows below one
 * another. layoutChildren() gathers the rows itself and passes them to layoutRows(), which also
 * accepts a ready list and does not filter it again. Sizes and positions are written when they
 * differ from the current ones.
 */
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
  // Spacing lies between rows, not around them: three rows of 40 with spacing 10 and padding 5
  // above and below give 10 + 120 + 20 = 150.
  return height + spacing * static_cast<float>(rows > 0 ? rows - 1 : 0);
}

void VerticalLayoutGroup::layoutChildren() {
  std::vector<RectTransform*> rows;
  forEachRow(object(), [&](RectTransform& rt) { rows.push_back(&rt); });
  layoutRows(rows);
}

void VerticalLayoutGroup::layoutRows(const std::vector<RectTransform*>& rows) {
  RectTransform& self = RectTransform::of(object());
  if (fitHeight) {
    // Rows live in this element's rectangle: their sizes come from it directly.
    const Rect within = self.rect();
    float height = padding.top + padding.bottom;
    for (const RectTransform* row : rows)
      height += row->rectIn(within).height;
    // The empty case is tested first because size() is unsigned and 0 - 1 would wrap to a huge
    // count.
    height += spacing * static_cast<float>(rows.empty() ? 0 : rows.size() - 1);
    if (within.height != height)
      self.setSize({within.width, height});
  }
  // Read again, since setSize() above may have changed the rectangle.
  const Rect area = self.rect();
  const float width = area.width - padding.left - padding.right;
  float cursor = area.y + area.height - padding.top;
  for (RectTransform* row : rows) {
    // Rows hang from the element's top-left corner; the anchored position places their pivot.
    row->setAnchors({0, 1}, {0, 1});
    Rect r = row->rectIn(area);
    if (controlChildWidth && r.width != width) {
      row->setSize({width, r.height});
      r = row->rectIn(area);
    }
    // With left padding 10, width 200, a row 100 wide, alignment 0.5 and pivot 0.5, x is 10 + 50 +
    // 50 = 110.
    const float x = padding.left + (width - r.width) * childAlignment + r.width * row->pivot().x;
    const float y = cursor - (area.y + area.height) - r.height * (1 - row->pivot().y);
    if (row->anchoredPosition() != Vec2{x, y})
      row->setAnchoredPosition({x, y});
    cursor -= r.height + spacing;
  }
}

}  // namespace engine::ui
