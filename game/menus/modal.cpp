/*
 * Fills in the shared dialog for each of its uses and reports the player's choice through events.
 * A setup writes the texts, shows or hides parts and, except for an alert, binds the main button
 * to a callback that raises `confirm`. Closing runs separately: exitModal() only triggers the
 * animation, and `exit` is raised by fadeOutComplete(). Parts are checked before use, so a
 * template may leave some unset.
 */
#include "game/menus/modal.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/i18n.h"
#include "game_asset_names.h"

namespace game {

namespace sprites = asset_names::sprites;
namespace texts = asset_names::texts;

// The ids match DevMenu::TUTORIAL_IDS; a new tutorial needs a branch here to get its own picture.
std::string_view Modal::motionControlSprite(std::string_view tutorialId) {
  if (tutorialId == "poum")
    return sprites::SMALLKICK;
  if (tutorialId == "tchic")
    return sprites::SMALLSNARE;
  if (tutorialId == "left_right")
    return sprites::SMALLLEFTRIGHT;
  if (tutorialId == "up")
    return sprites::SMALLUP;
  return "";
}

void Modal::start() {
  AssetLoader::initialize();
  if (engine::ui::Image* face = button.get())
    AssetLoader::setSprite(*face, sprites::BLUE_BUTTON);
}

// Takes the result of Ref::get(), so a null part is skipped here and the setups need no checks of
// their own.
void Modal::setShown(engine::Component* part, bool shown) {
  if (part)
    part->object().setActive(shown);
}

void Modal::setText(engine::ui::Text* label, std::string_view value) {
  if (label)
    label->setText(value);
}

// Adds a listener and removes none, which is why a dialog should get a single setup call: with two
// bindings, one press could raise `confirm` twice.
void Modal::bindOk(void (Modal::*handler)()) {
  if (engine::ui::Button* ok = okButton.get())
    ok->onClick.addListener(*this, [this, handler] { (this->*handler)(); });
}

void Modal::setupMessage(std::string_view titleText, std::string_view bodyText,
                         std::string_view buttonCaption, std::string_view icon) {
  setText(title.get(), titleText);
  setText(text.get(), bodyText);
  setText(buttonText.get(), buttonCaption);
  setText(buttonIcon.get(), icon);
  bindOk(&Modal::messageButtonCallback);
}

void Modal::setupMotionControlMessage(std::string_view tutorialId, std::string_view titleText,
                                      std::string_view bodyText, std::string_view buttonCaption) {
  const std::string_view picture = motionControlSprite(tutorialId);
  // An unknown id gives an empty name and skips the sprite change, yet the image is still shown
  // below with the picture it had.
  if (engine::ui::Image* image = motionControlImage.get(); image && !picture.empty())
    AssetLoader::setSprite(*image, picture);
  setText(title.get(), titleText);
  setText(text.get(), bodyText);
  setText(buttonText.get(), buttonCaption);
  setShown(buttonIcon.get(), false);
  setShown(motionControlImage.get(), true);
  bindOk(&Modal::messageButtonCallback);
}

void Modal::setupDiamondModal(int diamonds) {
  // One string serves both places: for 30 diamonds the sentence receives "30" and the price label
  // reads "-30".
  const std::string amount = std::to_string(diamonds);
  setText(title.get(), i18n::__(texts::UNLOCK_AND_PLAY));
  setText(text.get(), i18n::__(texts::UNLOCK_SONG_FOR_DIAMONDS, {amount}));
  setShown(buttonIcon.get(), false);
  setText(buttonText.get(), i18n::__(texts::UNLOCK));
  setShown(diamond.get(), true);
  setShown(diamondAmount.get(), true);
  setText(diamondAmount.get(), "-" + amount);
  bindOk(&Modal::unlockWithDiamonds);
}

void Modal::setupAlert(std::string_view bodyText) {
  setText(text.get(), bodyText);
  setShown(title.get(), false);
  setShown(buttonIcon.get(), false);
  setShown(button.get(), false);
  setShown(buttonText.get(), false);
  setShown(buttonBackground.get(), false);
  // Only the z angle is dropped, which levels a tilted panel while keeping its x and y angles. The
  // text takes the same angles below; without a panel it gets all zeros.
  engine::Vec3 straight{};
  if (engine::ui::Image* panel = background.get()) {
    engine::ui::RectTransform::of(panel->object()).setSizeDelta({ALERT_WIDTH, ALERT_HEIGHT});
    const engine::Vec3 angles = panel->object().localEulerAngles();
    straight = {angles.x, angles.y, 0};
    panel->object().setLocalEulerAngles(straight);
  }
  if (engine::ui::Image* band = glow.get())
    engine::ui::RectTransform::of(band->object()).setSizeDelta({ALERT_WIDTH, ALERT_GLOW_HEIGHT});
  if (engine::ui::Text* body = text.get()) {
    body->object().setLocalEulerAngles(straight);
    auto& rect = engine::ui::RectTransform::of(body->object());
    // The raise is relative to the current position, so a second call would lift the text by 100
    // units instead of 50.
    rect.setAnchoredPosition(rect.anchoredPosition() + engine::Vec2{0, ALERT_TEXT_RAISE});
  }
  // Hiding the face and caption does not touch the button component itself, so its presses are
  // turned off separately.
  if (engine::ui::Button* ok = okButton.get())
    ok->setInteractable(false);
}

void Modal::exitModal() {
  if (engine::ui::Animator* clips = animator.get())
    clips->setTrigger(EXIT_TRIGGER);
}

}  // namespace game
