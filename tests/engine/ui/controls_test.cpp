// Slider steps and drags, image fills, the circular progress bar, canvas-group alpha.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

using ControlsTest = UiTest;

// Half the absolute cross product of each vertex triple is added up, so winding does not matter
// and an empty mesh gives 0. Overlapping triangles count twice.
float area(const UiMesh& mesh) {
  float total = 0;
  for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
    const Vec2 a = mesh.vertices[i].position, b = mesh.vertices[i + 1].position,
               c = mesh.vertices[i + 2].position;
    total += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return total;
}

TEST_F(ControlsTest, SliderStepsClampsAndReportsOnlyChanges) {
  Slider& slider = element("Slider", {0, 0}, {1000, 100}).addComponent<Slider>();
  std::vector<float> reported;
  slider.onValueChanged.addListener([&](float v) { reported.push_back(v); });
  slider.setRange(0, 500);
  slider.setWholeNumbers(true);
  struct Step {
    float set;
    float expected;
  };
  // Each step starts from the value the one before left. 120.4 rounds to 120 and 120.6 to 121;
  // 121.2 rounds to 121 again and reports nothing. -30 and 900 clamp to the ends, and 499.5 rounds
  // to 500, which is already set. Six calls give four reports.
  const Step steps[] = {{120.4f, 120}, {120.6f, 121}, {121.2f, 121},
                        {-30, 0},      {900, 500},    {499.5f, 500}};
  for (const Step& s : steps) {
    slider.setValue(s.set);
    EXPECT_FLOAT_EQ(slider.value(), s.expected);
  }
  EXPECT_EQ(reported, (std::vector<float>{120, 121, 0, 500}));
  slider.setValueWithoutNotify(250);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.5f);
  EXPECT_EQ(reported.size(), 4u);
  slider.setRange(0, 100);  // the value follows the new range
  EXPECT_FLOAT_EQ(slider.value(), 100);
}

TEST_F(ControlsTest, SliderFollowsPressAndDragAndMovesItsFill) {
  // The slider is 1000 units wide around the canvas centre, so x runs from -500 to 500. A press at
  // -250 gives (-250 + 500) / 1000 = 0.25 of the range, or 250; the drag to 200 gives 0.7, or 700.
  SceneObject& o = image("Slider", {0, 0}, {1000, 100}).object();
  Slider& slider = o.addComponent<Slider>();
  SceneObject& fill = element("Fill", {0, 0}, {0, 0}, &o);
  slider.setFillRect(&RectTransform::of(fill));
  slider.setRange(0, 1000);
  slider.setWholeNumbers(true);
  layout();
  touch(1, screen({-250, 0}), TouchPhase::BEGAN);  // a quarter along
  h.app->step();
  EXPECT_FLOAT_EQ(slider.value(), 250);
  // The fill is sized through its anchor, which holds the fraction and not the value.
  EXPECT_FLOAT_EQ(RectTransform::of(fill).anchorMax().x, 0.25f);
  touch(1, screen({200, 0}), TouchPhase::MOVED);
  h.app->step();
  EXPECT_FLOAT_EQ(slider.value(), 700);
  touch(1, screen({900, 0}), TouchPhase::MOVED);  // beyond the end
  touch(1, screen({900, 0}), TouchPhase::ENDED);
  h.app->step();
  EXPECT_FLOAT_EQ(slider.value(), 1000);
}

TEST_F(ControlsTest, ImageFillsCoverTheirFractionOfTheRectangle) {
  Image& img = image("Bar", {0, 0}, {400, 200});
  struct Case {
    Image::Type type;
    Image::FillMethod method;
    Image::Shape shape;
    float amount;
    float expectedArea;
  };
  // The outer half-axes are 200 and 100 and the hole is 0.8 of each, which leaves 36% of the
  // ellipse, about 22619 square units.
  const float ring = 3.14159265f * (200 * 100 - 200 * 0.8f * 100 * 0.8f);  // ellipse annulus
  // The full rectangle is 400 x 200 = 80000. SIMPLE ignores the amount, so 0.3 still covers all of
  // it. A radial fill follows the angle, not the area: at 0.6 the two quadrants give 40000 and the
  // wedge 100 * 100 * tan(36 degrees) / 2 = 3632.7, less than the 48000 that 60% of the area would
  // be.
  const Case cases[] = {
      {Image::Type::SIMPLE, Image::FillMethod::HORIZONTAL, Image::Shape::RECT, 0.3f, 80000},
      {Image::Type::FILLED, Image::FillMethod::HORIZONTAL, Image::Shape::RECT, 0.3f, 24000},
      {Image::Type::FILLED, Image::FillMethod::VERTICAL, Image::Shape::RECT, 0.5f, 40000},
      {Image::Type::FILLED, Image::FillMethod::HORIZONTAL, Image::Shape::RECT, 0, 0},
      {Image::Type::FILLED, Image::FillMethod::RADIAL_360, Image::Shape::RECT, 0.25f, 20000},
      // 216 degrees: two quadrants and a 36-degree wedge under the centre.
      {Image::Type::FILLED, Image::FillMethod::RADIAL_360, Image::Shape::RECT, 0.6f, 43632.7f},
      {Image::Type::FILLED, Image::FillMethod::RADIAL_360, Image::Shape::RECT, 1, 80000},
      {Image::Type::FILLED, Image::FillMethod::RADIAL_360, Image::Shape::RING, 0.5f, ring / 2},
      {Image::Type::SIMPLE, Image::FillMethod::RADIAL_360, Image::Shape::ELLIPSE, 0.1f,
       3.14159265f * 200 * 100},
  };
  for (const Case& c : cases) {
    img.setType(c.type);
    img.setFillMethod(c.method);
    img.setShape(c.shape);
    img.setFillAmount(c.amount);
    UiMesh mesh;
    img.populate(mesh);
    // Half a percent leaves room for curves built from triangles; the added 1 keeps the tolerance
    // above zero where the expected area is 0.
    EXPECT_NEAR(area(mesh), c.expectedArea, c.expectedArea * 0.005f + 1)
        << "method " << static_cast<int>(c.method) << " amount " << c.amount;
  }
  // A horizontal fill from the right keeps the right-hand part and its texture.
  img.setType(Image::Type::FILLED);
  img.setFillMethod(Image::FillMethod::HORIZONTAL);
  img.setShape(Image::Shape::RECT);
  img.setFillOrigin(Image::FillOrigin::RIGHT);
  // x runs from -200 to 200, so the right-hand quarter starts at 100, and its u starts at 0.75
  // because the texture is cut, not squeezed.
  img.setFillAmount(0.25f);
  UiMesh mesh;
  img.populate(mesh);
  for (const UiVertex& v : mesh.vertices) {
    EXPECT_GE(v.position.x, 100 - 1e-3f);
    EXPECT_GE(v.uv.x, 0.75f - 1e-6f);
  }
}

TEST_F(ControlsTest, RadialFillStartsAtTheTopAndSweepsClockwise) {
  Image& img = image("Ring", {0, 0}, {200, 200});
  img.setType(Image::Type::FILLED);
  img.setFillMethod(Image::FillMethod::RADIAL_360);
  img.setFillAmount(0.25f);
  UiMesh mesh;
  img.populate(mesh);
  // A quarter from the top, clockwise: the upper-right quadrant only.
  for (const UiVertex& v : mesh.vertices) {
    // Positions are relative to the rectangle's centre, so a sweep the other way would give
    // negative x. The margin absorbs rounding along the axes.
    EXPECT_GE(v.position.x, -1e-3f);
    EXPECT_GE(v.position.y, -1e-3f);
  }
}

TEST_F(ControlsTest, CircularProgressBarCountsDown) {
  CircularProgressBar& bar =
      element("Countdown", {0, 0}, {600, 600}).addComponent<CircularProgressBar>();
  const Color green{0.2f, 0.9f, 0.4f, 1}, dark{0, 0.1f, 0.075f, 1};
  bar.setCountdownMode(green, dark);
  bar.setValue(100);
  bar.setText("5");
  EXPECT_TRUE(bar.countdownMode());
  EXPECT_EQ(bar.ring().color(), green);
  EXPECT_EQ(bar.label().color(), green);
  EXPECT_EQ(bar.background().color(), dark);
  EXPECT_FLOAT_EQ(bar.ring().fillAmount(), 1);
  EXPECT_FLOAT_EQ(bar.background().fillAmount(), 1);
  bar.setValue(40);
  EXPECT_FLOAT_EQ(bar.ring().fillAmount(), 0.4f);
  // A value below 0 is clamped, and the label keeps its text because that is set apart from the
  // value.
  bar.setValue(-5);
  EXPECT_FLOAT_EQ(bar.value(), 0);
  EXPECT_EQ(bar.text(), "5");
  EXPECT_EQ(bar.object().find("Label")->getComponent<Text>(), &bar.label());
  layout();
  expectNear(bar.ring().rectTransform().size(), {600, 600});
}

TEST_F(ControlsTest, CanvasGroupAlphaMultipliesDownTheTree) {
  SceneObject& panel = element("Panel", {0, 0}, {500, 500});
  CanvasGroup& outer = panel.addComponent<CanvasGroup>();
  SceneObject& inner = element("Inner", {0, 0}, {100, 100}, &panel);
  inner.addComponent<CanvasGroup>().setAlpha(0.5f);
  Image& img = image("Icon", {0, 0}, {50, 50}, &inner);
  img.setColor({1, 0, 0, 0.8f});
  outer.setAlpha(0.5f);
  // 0.8 * 0.5 * 0.5 = 0.2; once the outer group is disabled its factor drops out and 0.4 is left.
  EXPECT_FLOAT_EQ(img.drawColor().a, 0.8f * 0.5f * 0.5f);
  outer.setEnabled(false);
  EXPECT_FLOAT_EQ(img.drawColor().a, 0.8f * 0.5f);
}

TEST_F(ControlsTest, TweensFadeGroupsAndFillBars) {
  h.backend->setFrameLength(0.25);
  CanvasGroup& group = element("Overlay", {0, 0}, {100, 100}).addComponent<CanvasGroup>();
  group.setAlpha(0);
  Image& bar = image("Bar", {0, 0}, {100, 10});
  bar.setType(Image::Type::FILLED);
  bar.setFillAmount(0);
  fadeTo(group, 1, 1).setEase(Ease::LINEAR);
  fillTo(bar, 0.8f, 0.5f).setEase(Ease::LINEAR);
  // Two frames of 0.25 s are half of the group's 1 s fade and the whole of the bar's 0.5 s fill.
  h.app->runFrames(2);
  EXPECT_NEAR(group.alpha(), 0.5f, 1e-4f);
  EXPECT_NEAR(bar.fillAmount(), 0.8f, 1e-4f);
  // A tween whose component goes is dropped with it: nothing writes into the freed image.
  fadeTo(static_cast<Graphic&>(bar), 0, 1);
  bar.object().destroy();
  // Eight frames are 2 s: the group's fade needs only 0.5 s more, and the dropped tween, 1 s long,
  // would have been writing during this time.
  h.app->runFrames(8);
  EXPECT_NEAR(group.alpha(), 1, 1e-4f);
  tween::resetForTests();
}

}  // namespace
}  // namespace engine::ui
