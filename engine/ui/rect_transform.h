// RectTransform: the rectangle of a UI element inside its parent's rectangle, in canvas
// units (the 2160 x 3840 reference of the canvas). Anchors are fractions of the parent's
// rectangle; the pivot is a fraction of the element's own; the anchored position is the pivot's
// offset from the anchor point. Rotation and scale are the scene object's own.
// The scene object's local position stays the truth, so moving it (a tween) moves the element;
// when the parent's rectangle or the anchors change, sync() keeps the anchored position.
// The rectangle is kept and worked out again only when its inputs (its own settings, the
// parent's rectangle, the parent itself) changed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

class CanvasTree;
class VerticalLayoutGroup;

class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  /// Size beyond the anchors' span: the size itself when both anchors coincide.
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 v);
  void setSizeDelta(Vec2 v);

  /// The pivot's offset from the anchor point, canvas units.
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 v);
  /// The element's size, canvas units.
  Vec2 size() const;
  /// Sets the size under the present anchors (changes sizeDelta).
  void setSize(Vec2 size);
  /// The element's rectangle in its own space, whose origin is the pivot.
  Rect rect() const { return rectIn(parentRect()); }

  /// Re-anchors after the parent's rectangle, the anchors or the pivot changed. The UI's
  /// layout pass does it for every element under a canvas whenever a rectangle may have
  /// moved; setters of this class call it themselves.
  void sync();

  /// The four corners in screen pixels (the space of touches): bottom-left, top-left,
  /// top-right, bottom-right.
  std::array<Vec2, 4> screenCorners() const;
  /// A screen point (pixels) in this element's own space (origin at the pivot).
  Vec2 screenToLocal(Vec2 screenPoint) const;
  bool containsScreenPoint(Vec2 screenPoint) const;

  /// The RectTransform of `object`, added when it has none.
  static RectTransform& of(SceneObject& object);
  /// Bumped by every change of any RectTransform's anchors, pivot or size: while it stays the
  /// same, only a change of the hierarchy can have moved a rectangle.
  static std::uint64_t settingsVersion() { return settingsVersion_; }

 protected:
  void awake() override;

 private:
  // Both lay out many elements under a parent whose rectangle they already hold.
  friend class CanvasTree;
  friend class VerticalLayoutGroup;
  /// The rectangle inside a parent rectangle `parent`.
  const Rect& rectIn(const Rect& parent) const;
  /// sync() against a parent rectangle `parent`.
  void syncIn(const Rect& parent);
  /// The anchor point in the parent's space (origin at the parent's pivot).
  Vec2 anchorReference(const Rect& parent) const;
  Rect parentRect() const;
  const RectTransform* parentTransform() const;
  void changed() {
    rectValid_ = false;
    ++settingsVersion_;
  }

  inline static std::uint64_t settingsVersion_ = 0;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 laidOutReference_;  // the anchor point the local position was last placed against
  // The rectangle as last worked out, and the parent rectangle it was worked out in.
  mutable Rect rect_;
  mutable Rect rectParent_;
  mutable bool rectValid_ = false;
  // The parent object's RectTransform, found again when the parent, its identity or its
  // components change.
  mutable const SceneObject* parentObject_ = nullptr;
  mutable std::shared_ptr<const Liveness> parentLife_;
  mutable std::size_t parentComponents_ = 0;
  mutable const RectTransform* parent_ = nullptr;
};

}  // namespace engine::ui
