// The vertical scroll view (position round trip, fling, over-scroll spring) and the vertical
// layout of the song list's rows.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// A 1000-unit-high viewport at the canvas centre whose content, anchored at its top, holds
// `rows` rows of 300 units stacked by a vertical layout.
class ScrollTest : public UiTest {
 protected:
  void build(int rows) {
    SceneObject& view = image("View", {0, 0}, {1000, 1000}).object();
    view.addComponent<RectMask>();
    scroll = &view.addComponent<ScrollRect>();
    SceneObject& content = SceneObject::create("Content", &view);
    contentRect = &RectTransform::of(content);
    contentRect->setAnchors({0, 1}, {1, 1});
    contentRect->setPivot({0.5f, 1});
    contentRect->setSizeDelta({0, 0});
    contentRect->setAnchoredPosition({0, 0});
    list = &content.addComponent<VerticalLayoutGroup>();
    list->controlChildWidth = true;
    for (int i = 0; i < rows; ++i)
      this->rows.push_back(&element("Row" + std::to_string(i), {0, 0}, {800, 300}, &content));
    scroll->setContent(contentRect);
    layout();
  }
  float contentY() const { return contentRect->anchoredPosition().y; }
  /// Drags by each step in turn, one frame each, then lifts the finger; answers where the
  /// content was just before the release.
  float drag(std::vector<float> pixelsUp) {
    Vec2 p = screen({0, 0});
    touch(1, p, TouchPhase::BEGAN);
    h.app->step();
    for (float dy : pixelsUp) {
      p.y += dy;
      touch(1, p, TouchPhase::MOVED);
      h.app->step();
    }
    const float before = contentY();
    touch(1, p, TouchPhase::ENDED);
    h.app->step();
    return before;
  }

  ScrollRect* scroll = nullptr;
  RectTransform* contentRect = nullptr;
  VerticalLayoutGroup* list = nullptr;
  std::vector<SceneObject*> rows;
};

TEST_F(ScrollTest, RowsStackFromTheTopAndFollowASizeChange) {
  build(3);
  list->spacing = 20;
  list->padding.top = 50;
  layout();
  EXPECT_FLOAT_EQ(contentRect->size().y, 50 + 3 * 300 + 2 * 20);
  EXPECT_FLOAT_EQ(RectTransform::of(*rows[0]).size().x, 1000);  // width controlled
  auto top = [&](int i) {
    return RectTransform::of(*rows[static_cast<std::size_t>(i)]).anchoredPosition().y + 150;
  };
  EXPECT_FLOAT_EQ(top(0), -50);
  EXPECT_FLOAT_EQ(top(1), -370);
  EXPECT_FLOAT_EQ(top(2), -690);
  // An odd row grows: the rows below it move down in the next layout pass.
  RectTransform::of(*rows[1]).setSize({1000, 594});
  h.app->step();
  EXPECT_FLOAT_EQ(top(2), -50 - 300 - 20 - 594 - 20);
  EXPECT_FLOAT_EQ(contentRect->size().y, 50 + 300 + 594 + 300 + 40);
  rows[0]->setActive(false);
  h.app->step();
  EXPECT_FLOAT_EQ(RectTransform::of(*rows[1]).anchoredPosition().y + 297, -50);
}

TEST_F(ScrollTest, NormalisedPositionRoundTrip) {
  build(10);  // 3000 units of content in a 1000-unit view
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  for (float v : {0.0f, 0.25f, 0.5f, 0.87f, 1.0f}) {
    scroll->setVerticalNormalizedPosition(v);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), v, 1e-5f);
    EXPECT_NEAR(contentY(), (1 - v) * 2000, 1e-2f);
  }
  std::vector<float> reported;
  scroll->onValueChanged.addListener([&](float v) { reported.push_back(v); });
  scroll->setVerticalNormalizedPosition(0.5f);
  scroll->setVerticalNormalizedPosition(0.5f);  // no move, no event
  scroll->setVerticalNormalizedPosition(1.7f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  EXPECT_EQ(reported, (std::vector<float>{0.5f, 1}));
  // Stays put over frames: nothing to spring back from.
  scroll->setVerticalNormalizedPosition(0.4f);
  h.app->runFrames(30);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.4f, 1e-5f);
}

TEST_F(ScrollTest, AFlingKeepsScrollingAndSlowsDown) {
  build(20);  // 6000 units: plenty of room
  // 60 canvas units per frame upwards: the content follows the finger exactly, then glides.
  EXPECT_NEAR(drag({30, 30, 30, 30}), 240, 1e-3f);
  const float released = contentY();
  EXPECT_GT(released, 240);
  EXPECT_GT(scroll->velocity(), 1000);
  std::vector<float> steps;
  float last = contentY();
  for (int i = 0; i < 30; ++i) {
    h.app->step();
    steps.push_back(contentY() - last);
    last = contentY();
  }
  EXPECT_GT(steps.front(), 0);
  for (std::size_t i = 1; i < steps.size(); ++i)
    EXPECT_LT(steps[i], steps[i - 1]);
  EXPECT_GT(contentY(), released + 100);
  h.app->runFrames(600);
  EXPECT_EQ(scroll->velocity(), 0);
}

TEST_F(ScrollTest, AnOverScrollResistsAndSpringsBack) {
  build(10);
  // Pull the top of the list down by 400 pixels (800 units): the rubber band gives less.
  drag({-100, -100, -100, -100});
  EXPECT_LT(contentY(), 0);
  EXPECT_GT(contentY(), -800);
  const float pulled = contentY();
  h.app->runFrames(3);
  EXPECT_GT(contentY(), pulled);  // on its way back
  h.app->runFrames(60);           // one second
  EXPECT_NEAR(contentY(), 0, 0.5f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);

  // The same at the bottom end.
  scroll->setVerticalNormalizedPosition(0);
  drag({100, 100});
  EXPECT_GT(contentY(), 2000);
  h.app->runFrames(60);
  EXPECT_NEAR(contentY(), 2000, 0.5f);
}

TEST_F(ScrollTest, TheWheelScrollsWithinTheEnds) {
  build(10);
  MouseEvent wheel;
  wheel.kind = MouseEvent::Kind::WHEEL;
  wheel.position = screen({0, 0});
  wheel.wheel = -2;  // towards the user: further down the list
  wheel.time = h.backend->now() + h.backend->frameLength();
  h.backend->queueMouse(wheel);
  h.app->step();
  EXPECT_FLOAT_EQ(contentY(), 240);
  wheel.wheel = 5;
  wheel.time = h.backend->now() + h.backend->frameLength();
  h.backend->queueMouse(wheel);
  h.app->step();
  EXPECT_FLOAT_EQ(contentY(), 0);
}

}  // namespace
}  // namespace engine::ui
