// Layout maths: canvas scaling, anchors and pivots, and re-anchoring when parents change.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, CanvasMatchesWidthOrHeightOfTheReference) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1080, 1920}, 0, 0.5f},                                 // same aspect as the reference
      {{1080, 1920}, 1, 0.5f},       {{1080, 2400}, 0, 0.5f},  // a taller phone, matching width
      {{1080, 2400}, 1, 0.625f},                               // matching height
      {{2160, 1920}, 0.5f, 0.7071f},  // halfway: the geometric mean of 1 and 0.5
  };
  for (const Case& c : cases) {
    canvas->setMatchWidthOrHeight(c.match);
    setHeadlessScreenSize({static_cast<int>(c.screen.x), static_cast<int>(c.screen.y)});
    layout();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    expectNear(canvas->rectTransform().size(), c.screen / c.scale, 0.05f);
    expectNear(canvasObject->position().xy(), c.screen / 2);
  }
}

TEST_F(RectTransformTest, AnchorsAndPivotPlaceTheRectangleInItsParent) {
  // Parent: 1000 x 500 canvas units, centred on the canvas, pivot at its centre.
  SceneObject& parent = element("Parent", {0, 0}, {1000, 500});
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // in the parent's space (origin at the parent's centre)
  };
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
      {"top-left corner, pivot top-left",
       {0, 1},
       {0, 1},
       {0, 1},
       {10, -20},
       {100, 50},
       {-490, 180, 100, 50}},
      {"bottom-right, pivot bottom-right",
       {1, 0},
       {1, 0},
       {1, 0},
       {0, 0},
       {200, 100},
       {300, -250, 200, 100}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-100, -40},
       {-450, -230, 900, 460}},
      {"stretched across the top",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, -10},
       {0, 80},
       {-500, 160, 1000, 80}},
      {"pivot off-centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.25f, 0.75f},
       {100, 0},
       {200, 100},
       {50, -75, 200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& child = SceneObject::create(c.name, &parent);
    RectTransform& rt = RectTransform::of(child);
    rt.setAnchors(c.anchorMin, c.anchorMax);
    rt.setPivot(c.pivot);
    rt.setSizeDelta(c.sizeDelta);
    rt.setAnchoredPosition(c.anchoredPosition);
    layout();
    expectNear(rt.size(), {c.expected.width, c.expected.height});
    expectNear(rt.anchoredPosition(), c.anchoredPosition);
    const auto corners = rt.screenCorners();
    // Canvas units to pixels: half size, around the screen centre.
    expectNear(corners[0], screen({c.expected.x, c.expected.y}));
    expectNear(corners[2],
               screen({c.expected.x + c.expected.width, c.expected.y + c.expected.height}));
  }
}

TEST_F(RectTransformTest, ResizingTheParentKeepsTheAnchoredPosition) {
  SceneObject& parent = element("Parent", {0, 0}, {1000, 500});
  SceneObject& child = element("Child", {-10, -10}, {100, 100}, &parent);
  RectTransform& rt = RectTransform::of(child);
  rt.setAnchors({1, 1}, {1, 1});
  rt.setPivot({1, 1});
  rt.setAnchoredPosition({-10, -10});
  layout();
  expectNear(child.localPosition().xy(), {490, 240});
  RectTransform::of(parent).setSizeDelta({2000, 1000});
  layout();
  expectNear(child.localPosition().xy(), {990, 490});
  expectNear(rt.anchoredPosition(), {-10, -10});
}

// The rectangle is kept between changes; it must still follow each of its inputs at once.
TEST_F(RectTransformTest, TheKeptRectangleFollowsItsParentAndANewParent) {
  SceneObject& wide = element("Wide", {0, 0}, {1000, 500});
  SceneObject& small = element("Small", {0, 0}, {300, 200});
  SceneObject& child = element("Child", {0, 0}, {0, 0}, &wide);
  RectTransform& rt = RectTransform::of(child);
  rt.setAnchors({0, 0}, {1, 1});  // stretched over its parent
  expectNear(rt.size(), {1000, 500});
  RectTransform::of(wide).setSizeDelta({800, 400});
  expectNear(rt.size(), {800, 400});
  child.setParent(&small, false);
  expectNear(rt.size(), {300, 200});
  rt.setSizeDelta({-100, 0});
  expectNear(rt.size(), {200, 200});
}

TEST_F(RectTransformTest, MovingTheObjectMovesTheAnchoredPosition) {
  SceneObject& child = element("Child", {100, 0}, {100, 100});
  child.setLocalPosition(child.localPosition() + Vec3{0, -75, 0});  // "moves 75 units down"
  layout();
  expectNear(RectTransform::of(child).anchoredPosition(), {100, -75});
  child.setLocalEulerAngles({0, 0, 90});
  child.setLocalScale({2, 2, 1});
  layout();
  // Rotated a quarter turn and doubled: the 100 x 100 box now spans 200 units each way.
  EXPECT_TRUE(RectTransform::of(child).containsScreenPoint(screen({100 + 95, -75 + 95})));
  EXPECT_FALSE(RectTransform::of(child).containsScreenPoint(screen({100 + 105, -75})));
}

}  // namespace
}  // namespace engine::ui
