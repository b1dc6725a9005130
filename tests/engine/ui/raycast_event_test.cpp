// The hit test (order, tags, what it skips) and the event system's clicks and drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

class RaycastTest : public UiTest {
 protected:
  // Lays out first, so that objects the test has just added or changed are in place, then gives
  // the names in hit order, frontmost first. The point is in canvas units from the centre and is
  // turned into pixels here.
  std::vector<std::string> namesAt(Vec2 canvasPoint) {
    layout();
    std::vector<std::string> names;
    for (const RaycastResult& r : Raycaster().raycastAll(screen(canvasPoint)))
      names.push_back(r.object->name());
    return names;
  }
};

TEST_F(RaycastTest, FrontToBackAcrossSiblingsChildrenAndCanvases) {
  Image& back = image("Back", {0, 0}, {400, 400});
  image("Front", {0, 0}, {200, 200});
  image("Child", {0, 0}, {100, 100}, &back.object());
  using V = std::vector<std::string>;
  // Later siblings draw over earlier ones and their children.
  EXPECT_EQ(namesAt({0, 0}), (V{"Front", "Child", "Back"}));
  // Front reaches 100 units from the centre and Child 50, so only Back, which reaches 200, is hit
  // at 150.
  EXPECT_EQ(namesAt({150, 150}), (V{"Back"}));
  EXPECT_EQ(namesAt({500, 0}), (V{}));

  SceneObject& overlay = SceneObject::create("Overlay");
  overlay.addComponent<Canvas>().setSortingOrder(5);
  image("Dialog", {0, 0}, {300, 300}, &overlay);
  EXPECT_EQ(namesAt({0, 0}), (V{"Dialog", "Front", "Child", "Back"}));
  // The sorting order moves a whole canvas: Dialog goes from the first hit to the last, behind
  // everything on the other canvas.
  overlay.getComponent<Canvas>()->setSortingOrder(-1);
  EXPECT_EQ(namesAt({0, 0}), (V{"Front", "Child", "Back", "Dialog"}));
}

TEST_F(RaycastTest, SkipsWhatCannotBeHit) {
  using V = std::vector<std::string>;
  // Plain lies at the back of the same spot, so a later image that wrongly took the hit would be
  // listed before it.
  image("Plain", {0, 0}, {400, 400});
  image("NotATarget", {0, 0}, {400, 400}).setRaycastTarget(false);
  image("Inactive", {0, 0}, {400, 400}).object().setActive(false);
  image("Disabled", {0, 0}, {400, 400}).setEnabled(false);
  Image& passThrough = image("PassThrough", {0, 0}, {400, 400});
  // The group also covers what is under it, so UnderPassThrough is skipped although its own
  // settings are untouched.
  passThrough.object().addComponent<CanvasGroup>().setBlocksRaycasts(false);
  image("UnderPassThrough", {0, 0}, {100, 100}, &passThrough.object());
  // The viewport covers y 250..350, so a point at y 200 lies outside the mask. That is also the
  // upper edge of Plain, and the edge counts as inside.
  Image& viewport = image("Viewport", {0, 300}, {400, 100});
  viewport.object().addComponent<RectMask>();
  image("Clipped", {0, -200}, {400, 400}, &viewport.object());  // spans y 100..500

  EXPECT_EQ(namesAt({0, 0}), (V{"Plain"}));
  EXPECT_EQ(namesAt({0, 300}), (V{"Clipped", "Viewport"}));
  EXPECT_EQ(namesAt({0, 200}), (V{"Plain"}));  // under the viewport, the clipped child is gone
}

TEST_F(RaycastTest, ResultsCarryTheirObjectsTags) {
  image("Tab", {0, 0}, {400, 400}).object().setTag("IgnoreSwipe");
  image("Row", {500, 0}, {400, 400});
  layout();
  const auto hits = Raycaster().raycastAll(screen({0, 0}));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].tag(), "IgnoreSwipe");
  EXPECT_TRUE(Raycaster().anyTagged(screen({0, 0}), "IgnoreSwipe"));
  EXPECT_FALSE(Raycaster().anyTagged(screen({500, 0}), "IgnoreSwipe"));
}

class ClickTest : public UiTest {
 protected:
  // Ok spans y -100..100 and Other 500..700, so no point hits both. Separate counters let a test
  // tell a click on the wrong button from no click.
  ClickTest() {
    okImage = &image("Ok", {0, 0}, {400, 200});
    ok = &okImage->object().addComponent<Button>();
    ok->onClick.addListener([this] { ++okClicks; });
    Button& other = image("Other", {0, 600}, {400, 200}).object().addComponent<Button>();
    other.onClick.addListener([this] { ++otherClicks; });
  }
  Image* okImage = nullptr;
  Button* ok = nullptr;
  int okClicks = 0;
  int otherClicks = 0;
};

TEST_F(ClickTest, AClickNeedsPressAndReleaseOnTheSameElement) {
  struct Case {
    const char* name;
    Vec2 press, release;
    int okClicks, otherClicks;
  };
  // The first release is 100 units right and 50 up, still inside Ok: the element has to match, not
  // the point.
  const Case cases[] = {
      {"press and release on it", {0, 0}, {100, 50}, 1, 0},
      {"released on another button", {0, 0}, {0, 600}, 0, 0},
      {"pressed elsewhere, released on it", {0, 600}, {0, 0}, 0, 0},
      {"released on nothing", {0, 0}, {900, -900}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    okClicks = otherClicks = 0;
    touch(3, screen(c.press), TouchPhase::BEGAN);
    // This step puts press and release in separate frames, so the press has to be remembered
    // between them.
    h.app->step();
    touch(3, screen(c.release), TouchPhase::ENDED);
    h.app->step();
    EXPECT_EQ(okClicks, c.okClicks);
    EXPECT_EQ(otherClicks, c.otherClicks);
    okClicks = otherClicks = 0;
    mouse(MouseEvent::Kind::DOWN, screen(c.press));
    h.app->step();
    mouse(MouseEvent::Kind::UP, screen(c.release));
    h.app->step();
    EXPECT_EQ(okClicks, c.okClicks) << "mouse";
    EXPECT_EQ(otherClicks, c.otherClicks) << "mouse";
  }
}

TEST_F(ClickTest, PressedTintAndNonInteractableButtons) {
  touch(1, screen({0, 0}), TouchPhase::BEGAN);
  h.app->step();
  EXPECT_TRUE(ok->pressed());
  EXPECT_EQ(okImage->tint(), ok->pressedTint);
  touch(1, screen({0, 0}), TouchPhase::ENDED);
  h.app->step();
  EXPECT_EQ(okImage->tint(), ok->normalTint);
  EXPECT_EQ(okClicks, 1);

  ok->setInteractable(false);
  touch(1, screen({0, 0}), TouchPhase::BEGAN);
  touch(1, screen({0, 0}), TouchPhase::ENDED);
  h.app->step();
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(okImage->tint(), ok->disabledTint);

  ok->setInteractable(true);
  // The button itself is interactable again, so only the group can stop the click: both have to
  // allow it.
  okImage->object().addComponent<CanvasGroup>().setInteractable(false);
  touch(1, screen({0, 0}), TouchPhase::BEGAN);
  touch(1, screen({0, 0}), TouchPhase::ENDED);
  h.app->step();
  EXPECT_EQ(okClicks, 1);
}

TEST_F(ClickTest, EveryTouchOfAFrameIsHandledInTurn) {
  // Two fingers tap both buttons within one frame; a cancelled touch never clicks.
  touch(1, screen({0, 0}), TouchPhase::BEGAN);
  touch(2, screen({0, 600}), TouchPhase::BEGAN);
  touch(1, screen({0, 0}), TouchPhase::ENDED);
  touch(2, screen({0, 600}), TouchPhase::ENDED);
  touch(4, screen({0, 0}), TouchPhase::BEGAN);
  touch(4, screen({0, 0}), TouchPhase::CANCELED);
  // All six events are queued before this one step. Looking only at the last state of a frame
  // would lose both taps, and touch 4 would raise okClicks to 2 if a cancel counted as a release.
  h.app->step();
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(otherClicks, 1);
}

TEST_F(ClickTest, ADragTakenByAScrollViewCancelsTheClick) {
  // The button sits inside a scroll view's content: the drag goes to the scroll view.
  Image& view = image("View", {0, -1000}, {1000, 1000});
  ScrollRect& scroll = view.object().addComponent<ScrollRect>();
  SceneObject& content = element("Content", {0, 0}, {1000, 3000}, &view.object());
  scroll.setContent(&RectTransform::of(content));
  int rowClicks = 0;
  Button& row = image("Row", {0, 0}, {800, 200}, &content).object().addComponent<Button>();
  row.onClick.addListener([&] { ++rowClicks; });
  layout();
  // The view is centred at y -1000, and the content and the row sit at its centre, so this pixel
  // is the middle of the row.
  const Vec2 rowPoint = screen({0, -1000});
  touch(1, rowPoint, TouchPhase::BEGAN);
  h.app->step();
  touch(1, rowPoint + Vec2{0, 3}, TouchPhase::MOVED);  // under the drag threshold
  touch(1, rowPoint + Vec2{0, 3}, TouchPhase::ENDED);
  h.app->step();
  EXPECT_EQ(rowClicks, 1);
  EXPECT_FALSE(scroll.dragging());

  touch(1, rowPoint, TouchPhase::BEGAN);
  h.app->step();
  // 40 pixels are 80 canvas units at half scale, within the row's half height of 100. The release
  // below therefore gives no click because the drag took over the press, not because the finger
  // left the row.
  touch(1, rowPoint + Vec2{0, 40}, TouchPhase::MOVED);
  h.app->step();
  EXPECT_TRUE(scroll.dragging());
  EXPECT_FALSE(row.pressed());
  touch(1, rowPoint + Vec2{0, 40}, TouchPhase::ENDED);
  h.app->step();
  EXPECT_EQ(rowClicks, 1);
  EXPECT_FALSE(scroll.dragging());
}

}  // namespace
}  // namespace engine::ui
