// Modal: the one dialog of the game — a panel with a title, a text, a main button and a close
// button, animated in and out. The caller instantiates "Prefabs/Modal" under its canvas, adds
// listeners to `exit` and `confirm`, and calls one setup operation in the same frame. The dialog
// never changes scene or progress itself, and never destroys itself: its owner does, as a rule
// from its `exit` listener. The template is built in game/scenes/modal_templates.cpp.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/event.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

inline constexpr char MODAL_TEMPLATE[] = "Prefabs/Modal";

class Modal : public engine::Component {
 public:
  /// The animator trigger of the exit animation, and the event its end calls.
  static constexpr char EXIT_TRIGGER[] = "exit";
  static constexpr char FADE_OUT_COMPLETE[] = "fadeOutComplete";
  /// The panel and glow of an alert, canvas units (width, height); its text moves up this much.
  static constexpr float ALERT_WIDTH = 2500;
  static constexpr float ALERT_HEIGHT = 400;
  static constexpr float ALERT_GLOW_HEIGHT = 200;
  static constexpr float ALERT_TEXT_RAISE = 50;

  // Set by the template.
  engine::Ref<engine::ui::Animator> animator;
  engine::Ref<engine::ui::Image> background;
  engine::Ref<engine::ui::Image> glow;
  engine::Ref<engine::ui::Image> diamond;  ///< hidden unless setupDiamondModal shows it
  engine::Ref<engine::ui::Image> button;   ///< the main button's face
  engine::Ref<engine::ui::Image> buttonBackground;
  engine::Ref<engine::ui::Image> motionControlImage;  ///< hidden unless a movement is shown
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> text;
  engine::Ref<engine::ui::Text> buttonText;
  engine::Ref<engine::ui::Text> buttonIcon;     ///< an icon-font character
  engine::Ref<engine::ui::Text> diamondAmount;  ///< hidden unless setupDiamondModal shows it
  engine::Ref<engine::ui::Button> exitButton;   ///< the template binds it to exitModal()
  engine::Ref<engine::ui::Button> okButton;     ///< a setup binds it

  /// Raised when the dialog has finished closing.
  engine::ui::Event<> exit;
  /// Raised each time the main button is pressed; the dialog stays open.
  engine::ui::Event<> confirm;

  /// Texts as given (the caller translates them); `buttonIcon` is an icon character or "".
  void setupMessage(std::string_view titleText, std::string_view bodyText,
                    std::string_view buttonCaption, std::string_view icon);
  /// Shows the picture of the movement `tutorialId` ("poum", "tchic", "left_right", "up"; any
  /// other id keeps the template's picture) instead of the button's icon.
  void setupMotionControlMessage(std::string_view tutorialId, std::string_view titleText,
                                 std::string_view bodyText, std::string_view buttonCaption);
  /// The unlock dialog of a song priced `diamonds`; its button raises `confirm`.
  void setupDiamondModal(int diamonds);
  /// Information only: no title and no main button; only the close button ends it.
  void setupAlert(std::string_view bodyText);

  void messageButtonCallback() { confirm.invoke(); }
  void unlockWithDiamonds() { confirm.invoke(); }
  /// Starts the exit animation (the close button).
  void exitModal();
  /// The exit animation's end: raises `exit`.
  void fadeOutComplete() { exit.invoke(); }

  /// The sprite name of the movement picture of `tutorialId`, "" for an unknown id.
  static std::string_view motionControlSprite(std::string_view tutorialId);

 protected:
  void start() override;

 private:
  void bindOk(void (Modal::*handler)());
  static void setShown(engine::Component* part, bool shown);
  static void setText(engine::ui::Text* label, std::string_view value);
};

}  // namespace game
