/*
 * Keeps a number within a range and shows it by moving the anchors of two optional rectangles.
 * Code and pointer input both end in set, which constrains and stores the value, updates the
 * visuals and only then notifies listeners, so a listener reads the new state.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Slider::awake() {
  RectTransform::of(object());
}

float Slider::constrain(float v) const {
  // The ends are ordered first because a range may run backwards and clamp needs its low bound
  // first.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::setRange(float min, float max) {
  if (min == min_ && max == max_)
    return;
  min_ = min;
  max_ = max;
  set(value_, true);
}

void Slider::setWholeNumbers(bool v) {
  if (v == wholeNumbers_)
    return;
  wholeNumbers_ = v;
  set(value_, true);
}

void Slider::setValue(float v) {
  set(v, true);
}

void Slider::setValueWithoutNotify(float v) {
  set(v, false);
}

void Slider::set(float v, bool notify) {
  const float constrained = constrain(v);
  const bool changed = constrained != value_;
  value_ = constrained;
  // Runs even for an unchanged value: with 5 kept, going from 0-10 to 0-20 moves the handle from
  // 0.5 to 0.25.
  updateVisuals();
  if (changed && notify)
    onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
  return max_ == min_ ? 0 : (value_ - min_) / (max_ - min_);
}

void Slider::setNormalizedValue(float t) {
  setValue(lerp(min_, max_, t));
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  if (RectTransform* fill = fill_.get())
    fill->setAnchors({0, 0}, {t, 1});
  if (RectTransform* handle = handle_.get())
    handle->setAnchors({t, 0}, {t, 1});
}

void Slider::setFromPointer(Vec2 screen) {
  if (!interactable_ || !CanvasGroup::interactableAt(object()))
    return;
  const RectTransform& rt = RectTransform::of(object());
  const Rect r = rt.rect();
  if (r.width <= 0)
    return;
  // With a width of 400 and a centred pivot, r.x is -200, so a press at local x 100 gives 300 /
  // 400 = 0.75.
  setNormalizedValue(std::clamp((rt.screenToLocal(screen).x - r.x) / r.width, 0.0f, 1.0f));
}

void Slider::onPointerDown(const PointerEvent& event) {
  setFromPointer(event.position);
}

void Slider::onDrag(const PointerEvent& event) {
  setFromPointer(event.position);
}

}  // namespace engine::ui
