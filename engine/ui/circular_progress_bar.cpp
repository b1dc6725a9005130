/*
 * Turns a value into the fill amount of a ring image and keeps that ring, its background and a
 * centred text as child objects. awake() builds the children and keeps references to them, and
 * setValue() is the one path from the value to the picture. setText(), text() and
 * setCountdownMode() use the references unchecked, so they need awake() to have run first.
 */
#include "engine/ui/circular_progress_bar.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::ui {

namespace {
// A child that covers its parent's whole rectangle.
SceneObject& stretchedChild(SceneObject& parent, const char* name) {
  SceneObject& child = SceneObject::create(name, &parent);
  RectTransform& rt = RectTransform::of(child);
  rt.setAnchors({0, 0}, {1, 1});
  rt.setSizeDelta({0, 0});
  return child;
}

Image& ringImage(SceneObject& parent, const char* name) {
  Image& image = stretchedChild(parent, name).addComponent<Image>();
  image.setShape(Image::Shape::RING);
  image.setType(Image::Type::FILLED);
  image.setFillMethod(Image::FillMethod::RADIAL_360);
  image.setFillOrigin(Image::FillOrigin::TOP);
  image.setFillClockwise(true);
  image.setRaycastTarget(false);
  return image;
}
}  // namespace

void CircularProgressBar::awake() {
  RectTransform::of(object());
  // Built as a FILLED image like the ring, but its fill amount is left at Image's default of 1, so
  // it shows the full circle.
  background_ = &ringImage(object(), "Background");
  ring_ = &ringImage(object(), "Ring");
  Text& label = stretchedChild(object(), "Label").addComponent<Text>();
  label.setAlignment(Text::Alignment::MIDDLE_CENTER);
  label.setRaycastTarget(false);
  label_ = &label;
  // Shows a value that was set before the ring existed.
  setValue(value_);
}

void CircularProgressBar::setValue(float value) {
  value_ = std::clamp(value, 0.0f, 100.0f);
  // Before awake() the value is just stored; afterwards 75 becomes a fill amount of 0.75.
  if (ring_.alive())
    ring_->setFillAmount(value_ / 100);
}

const std::string& CircularProgressBar::text() const {
  return label_->text();
}

void CircularProgressBar::setText(std::string text) {
  label_->setText(std::move(text));
}

void CircularProgressBar::setCountdownMode(Color ring, Color background) {
  countdown_ = true;
  ring_->setColor(ring);
  label_->setColor(ring);
  background_->setColor(background);
}

}  // namespace engine::ui
