// Shared set-up of the UI tests: a headless App with a 1080 x 1920 screen (half the canvas
// reference, so one pixel is two canvas units) and helpers that build elements.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/app.h"
#include "engine/platform/headless/headless.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"

namespace engine::ui {

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    setHeadlessScreenSize({1080, 1920});
    canvasObject = &SceneObject::create("Canvas");
    canvas = &canvasObject->addComponent<Canvas>();
    layout();
  }

  void layout() { UiSystem::current().layout(); }

  /// An element under `parent` (the canvas when null), centre-anchored.
  SceneObject& element(const std::string& name, Vec2 position, Vec2 size,
                       SceneObject* parent = nullptr) {
    SceneObject& o = SceneObject::create(name, parent ? parent : canvasObject);
    RectTransform& rt = RectTransform::of(o);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(position);
    return o;
  }
  Image& image(const std::string& name, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
    return element(name, position, size, parent).addComponent<Image>();
  }

  /// The screen pixel of a canvas point (canvas centre = screen centre, 0.5 px per unit).
  static Vec2 screen(Vec2 canvasPoint) {
    return {540 + canvasPoint.x / 2, 960 + canvasPoint.y / 2};
  }

  void touch(int finger, Vec2 pixels, TouchPhase phase) {
    h.backend->queueTouch({finger, pixels, phase, h.backend->now() + h.backend->frameLength()});
  }
  void mouse(MouseEvent::Kind kind, Vec2 pixels) {
    MouseEvent m;
    m.kind = kind;
    m.position = pixels;
    m.time = h.backend->now() + h.backend->frameLength();
    h.backend->queueMouse(m);
  }

  HeadlessApp h = makeHeadlessApp();
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

inline void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace engine::ui
