// Slider: a value in [minValue, maxValue] (whole numbers when asked), set by code or by
// pressing and dragging along the slider's width. Its fill and handle rectangles (optional)
// follow the value; onValueChanged is raised only when the value really changes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class RectTransform;

class Slider : public Component, public PointerDownHandler, public DragHandler {
 public:
  Event<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  /// Sets the range and re-clamps the value.
  void setRange(float min, float max);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool v);
  bool interactable() const { return interactable_; }
  void setInteractable(bool v) { interactable_ = v; }

  float value() const { return value_; }
  /// Clamps (and rounds, with whole numbers), then raises onValueChanged if it changed.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  /// The value as a fraction of the range, 0-1.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  /// Stretched from the left edge to the value (its anchors are set).
  void setFillRect(RectTransform* fill) { fill_ = fill; }
  /// Placed at the value.
  void setHandleRect(RectTransform* handle) { handle_ = handle; }

  void onPointerDown(const PointerEvent& event) override;
  void onBeginDrag(const PointerEvent&) override {}
  void onDrag(const PointerEvent& event) override;
  void onEndDrag(const PointerEvent&) override {}

 protected:
  void awake() override;

 private:
  float constrain(float v) const;
  void set(float v, bool notify);
  void updateVisuals();
  void setFromPointer(Vec2 screen);

  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
  bool interactable_ = true;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
};

}  // namespace engine::ui
