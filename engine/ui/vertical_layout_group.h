// VerticalLayoutGroup: stacks the active children of an element from the top down (the song
// list's rows), each at the width of the element when controlChildWidth, and sizes the element
// to hold them all when fitHeight. Under a canvas, the layout pass runs it whenever its rows,
// their sizes or its settings changed, so a row whose size changes moves the rows below it in
// the same frame.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine::ui {

class RectTransform;

struct Padding {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

class VerticalLayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0;  ///< canvas units between rows
  bool controlChildWidth = false;
  /// 0 puts rows at the left, 0.5 centres them, 1 at the right.
  float childAlignment = 0.5f;
  /// The element's height becomes the rows' total (the element's anchors should coincide
  /// vertically).
  bool fitHeight = true;

  /// Places the rows now. Changes nothing when nothing moved.
  void layoutChildren();
  /// The same with the rows given: the active children with a RectTransform, in order. The
  /// layout pass calls it with the rows it already knows.
  void layoutRows(const std::vector<RectTransform*>& rows);
  /// Height of the rows with spacing and padding, canvas units.
  float preferredHeight() const;

 protected:
  void awake() override;
};

}  // namespace engine::ui
