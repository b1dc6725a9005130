// ScrollRect: a vertical scroll view. Dragging moves the content; let go and it keeps its
// velocity, slowing by decelerationRate per second; pulled past an end it resists (rubber
// band) and springs back within about `elasticity` seconds. The content should be a child of
// the viewport (itself when none is set) without scale of its own.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Component, public DragHandler, public ScrollHandler {
 public:
  bool inertia = true;
  /// Fraction of the velocity kept after one second of gliding.
  float decelerationRate = 0.135f;
  /// Seconds the spring takes to bring an over-scrolled end back.
  float elasticity = 0.1f;
  /// Canvas units per wheel step.
  float scrollSensitivity = 120;
  /// Raised with the normalised position whenever the content moved.
  Event<float> onValueChanged;

  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* content) { content_ = content; }
  /// The visible window; this object's own rectangle when not set.
  RectTransform& viewport() const;
  void setViewport(RectTransform* viewport) { viewport_ = viewport; }

  /// Canvas units per second, positive when the content moves up.
  float velocity() const { return velocity_; }
  void setVelocity(float v) { velocity_ = v; }
  bool dragging() const { return dragging_; }

  /// 1 shows the top of the content, 0 its bottom. Content shorter than the viewport reads 1
  /// at rest.
  float verticalNormalizedPosition();
  /// Moves the content to a normalised position (clamped to 0-1) and stops any glide.
  void setVerticalNormalizedPosition(float value);

  void onBeginDrag(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;
  void onEndDrag(const PointerEvent& event) override;
  void onScroll(const PointerEvent& event) override;

 protected:
  void awake() override;
  void lateUpdate() override;

 private:
  struct Bounds {
    float viewMin, viewMax, contentMin, contentMax;
  };
  Bounds bounds() const;
  /// How far the content must move (viewport units) to close a gap at either end after
  /// moving by `delta`.
  float offsetFor(float delta) const;
  float position() const;
  void setPosition(float y);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  float velocity_ = 0;
  float previousPosition_ = 0;
  float pointerStart_ = 0;
  float contentStart_ = 0;
  bool dragging_ = false;
};

}  // namespace engine::ui
