// The dialog on its template ("Prefabs/Modal") in a headless game: each form's texts, pictures
// and hidden parts, the main button raising `confirm` on every press without closing, the alert
// that only the close button ends, and the exit animation raising `exit` once at its end.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app.h"
#include "engine/core/object_templates.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/modal.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

// Fixture that builds one dialog from the template under a fresh canvas and counts its two events
// in `confirms` and `exits`. Tests that need this dialog start with ASSERT_TRUE(modal), because
// the constructor leaves `modal` null when the template or its Modal component is not found.
class ModalTest : public ::testing::Test {
 protected:
  ModalTest() {
    engine::SceneObject& canvas = engine::SceneObject::create("Canvas");
    canvas.addComponent<engine::ui::Canvas>();
    engine::SceneObject* object = engine::instantiate(MODAL_TEMPLATE, &canvas);
    modal = object ? object->getComponent<Modal>() : nullptr;
    // A fatal assertion cannot be used in a constructor, so a failed setup just stops here without
    // listeners and the test itself reports the null `modal`.
    if (!modal)
      return;
    modal->confirm.addListener(*modal, [this] { ++confirms; });
    modal->exit.addListener(*modal, [this] { ++exits; });
  }

  // A press on a button, as its click raises it.
  void press(engine::ui::Button& button) { button.onClick.invoke(); }

  // Both a null image and an image without a sprite give "", so a comparison fails with a readable
  // value instead of following a null pointer.
  static std::string spriteOf(const engine::ui::Image* image) {
    return image && image->sprite() ? image->sprite()->name : "";
  }
  // The part must exist: it is dereferenced without a check.
  static bool shown(const engine::Component* part) { return part->object().activeSelf(); }

  GameWorld world;
  Modal* modal = nullptr;
  int confirms = 0;
  int exits = 0;
};

TEST_F(ModalTest, AMessageShowsItsTextsAndEveryPressOfOkRaisesConfirm) {
  ASSERT_TRUE(modal);
  modal->setupMessage("GOOD JOB!", "Ready.", "LET'S GO!", "x");
  // The title and texts come from the setup call, but the button's picture is put on when the
  // dialog starts, so frames have to run before it is read.
  world.app().runFrames(2);
  EXPECT_EQ(modal->title->text(), "GOOD JOB!");
  EXPECT_EQ(modal->text->text(), "Ready.");
  EXPECT_EQ(modal->buttonText->text(), "LET'S GO!");
  EXPECT_EQ(modal->buttonIcon->text(), "x");
  EXPECT_EQ(spriteOf(modal->button.get()), "blueButton");  // set when it starts
  EXPECT_FALSE(shown(modal->motionControlImage.get()));
  EXPECT_FALSE(shown(modal->diamond.get()));
  press(*modal->okButton);
  press(*modal->okButton);
  // Frames after the presses give the dialog time to react, so that zero exits and a living object
  // mean the presses did not begin a close.
  world.app().runFrames(30);
  EXPECT_EQ(confirms, 2);
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(modal->object().alive());  // the owner decides
}

TEST_F(ModalTest, AMovementMessageShowsThePictureOfItsMovementInsteadOfTheIcon) {
  struct Case {
    const char* id;
    const char* sprite;
  };
  const Case cases[] = {{"poum", "smallkick"},
                        {"tchic", "smallsnare"},
                        {"left_right", "smallleftright"},
                        {"up", "smallup"},
                        {"diamond", "smallkick"}};  // the template's picture stays
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A new dialog per case keeps parts hidden or pictures set by one case from reaching the next;
    // the fixture's own `modal` plays no part here.
    engine::SceneObject* object = engine::instantiate(MODAL_TEMPLATE, nullptr);
    Modal* m = object->getComponent<Modal>();
    int pressed = 0;
    // The lambda refers to a counter that dies with this pass of the loop, so the dialog must not
    // be pressed after it.
    m->confirm.addListener(*m, [&pressed] { ++pressed; });
    m->setupMotionControlMessage(c.id, "NEW MOVEMENT UNLOCKED!", "Text", "PLAY");
    // No frame has run since the setup call, so the picture and the hidden icon must be in place
    // when that call returns.
    EXPECT_EQ(spriteOf(m->motionControlImage.get()), c.sprite);
    EXPECT_TRUE(shown(m->motionControlImage.get()));
    EXPECT_FALSE(shown(m->buttonIcon.get()));
    EXPECT_EQ(m->title->text(), "NEW MOVEMENT UNLOCKED!");
    press(*m->okButton);
    EXPECT_EQ(pressed, 1);
  }
}

TEST_F(ModalTest, TheUnlockDialogShowsThePriceEvenAtZero) {
  struct Case {
    int diamonds;
    const char* text;
    const char* price;
  };
  // The price is the amount behind a minus sign: 150 gives "-150", and 0 still gives "-0" with the
  // diamond shown, so zero is not treated as having no price.
  const Case cases[] = {{150, "Unlock this song for 150 Diamonds?", "-150"},
                        {0, "Unlock this song for 0 Diamonds?", "-0"}};
  for (const Case& c : cases) {
    engine::SceneObject* object = engine::instantiate(MODAL_TEMPLATE, nullptr);
    Modal* m = object->getComponent<Modal>();
    int pressed = 0;
    m->confirm.addListener(*m, [&pressed] { ++pressed; });
    m->setupDiamondModal(c.diamonds);
    EXPECT_EQ(m->title->text(), "UNLOCK AND PLAY");
    EXPECT_EQ(m->text->text(), c.text);
    EXPECT_EQ(m->buttonText->text(), "UNLOCK");
    EXPECT_EQ(m->diamondAmount->text(), c.price);
    EXPECT_TRUE(shown(m->diamond.get()));
    EXPECT_TRUE(shown(m->diamondAmount.get()));
    EXPECT_FALSE(shown(m->buttonIcon.get()));
    press(*m->okButton);
    EXPECT_EQ(pressed, 1);
  }
}

TEST_F(ModalTest, AnAlertEndsOnlyThroughTheCloseButtonWhoseAnimationRaisesExitOnce) {
  ASSERT_TRUE(modal);
  auto& body = engine::ui::RectTransform::of(modal->text->object());
  // A copy taken before the setup, because `body` is a reference and will show the moved position
  // afterwards.
  const engine::Vec2 textAt = body.anchoredPosition();
  // If the template did not lean, the later check for an angle of 0 would pass even with a setup
  // that never straightened the panel.
  ASSERT_NE(modal->background->object().localEulerAngles().z, 0);  // the template leans
  modal->setupAlert("Tap to close");
  EXPECT_EQ(modal->text->text(), "Tap to close");
  const engine::Component* hiddenParts[] = {modal->title.get(), modal->buttonIcon.get(),
                                            modal->button.get(), modal->buttonText.get(),
                                            modal->buttonBackground.get()};
  for (const engine::Component* hidden : hiddenParts)
    EXPECT_FALSE(shown(hidden)) << hidden->object().name();
  // The flag is read instead of pressing, because press() raises onClick directly and would not
  // show whether a real tap is let through.
  EXPECT_FALSE(modal->okButton->interactable());
  const auto& panel = engine::ui::RectTransform::of(modal->background->object());
  EXPECT_EQ(panel.sizeDelta(), (engine::Vec2{Modal::ALERT_WIDTH, Modal::ALERT_HEIGHT}));
  EXPECT_EQ(modal->background->object().localEulerAngles().z, 0);
  EXPECT_EQ(modal->text->object().localEulerAngles().z, 0);
  EXPECT_EQ(engine::ui::RectTransform::of(modal->glow->object()).sizeDelta(),
            (engine::Vec2{Modal::ALERT_WIDTH, Modal::ALERT_GLOW_HEIGHT}));
  // The raise is relative to where the template puts the text, so moving the text in the template
  // does not break this check.
  EXPECT_EQ(body.anchoredPosition().y, textAt.y + Modal::ALERT_TEXT_RAISE);
  world.app().runFrames(30);
  press(*modal->exitButton);
  world.app().runFrames(5);
  // This also covers the thirty frames before the press: the alert has not ended by itself.
  EXPECT_EQ(exits, 0);  // still closing
  world.app().runFrames(30);
  // The exit must come between the 6th and the 35th frame after the press; the thirty frames that
  // follow would show a second one.
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(confirms, 0);
  world.app().runFrames(30);
  EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace game
