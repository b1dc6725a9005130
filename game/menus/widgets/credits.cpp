/*
 * Connects a panel's tap to its own removal: start() hooks up the button and the animator, a tap
 * sets the "fadeOut" trigger, and the event closing that clip destroys the object. Both the
 * animated and the immediate path end in onFadeComplete(). The trigger and event names are plain
 * strings shared by start(), onClick() and the controller, so they have to change together.
 */
#include "game/menus/widgets/credits.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"  // button.h needs Graphic complete

namespace game {

void Credits::start() {
  if (!object().getComponent<engine::ui::CanvasGroup>())
    object().addComponent<engine::ui::CanvasGroup>();
  if (auto* button = object().getComponent<engine::ui::Button>())
    button->onClick.addListener(*this, [this] { onClick(); });
  if (auto* animator = object().getComponent<engine::ui::Animator>()) {
    // A controller set beforehand is kept; it must then react to "fadeOut" and raise
    // "onFadeComplete" itself, or a tap will not remove the panel.
    if (!animator->controller())
      animator->setController(creditsAnimatorController());
    // The animator lives on this object, so the listener cannot outlive this component.
    animator->addEventListener("onFadeComplete", [this] { onFadeComplete(); });
  }
}

void Credits::onClick() {
  if (auto* animator = object().getComponent<engine::ui::Animator>()) {
    animator->setTrigger("fadeOut");
    return;
  }
  engine::log("Credits: no animator on \"" + object().name() + "\" to fade it; closed at once");
  onFadeComplete();
}

void Credits::onFadeComplete() {
  // More than one tap or event can lead here, so an object that is already gone is left alone.
  if (object().alive())
    object().destroy();
}

std::shared_ptr<const engine::ui::AnimatorController> creditsAnimatorController() {
  using engine::ui::AnimatedProperty;
  using engine::ui::CurveEase;
  // Built on the first call and then shared by all panels; it is handed out as const, so no panel
  // can alter another's fade.
  static const auto controller = [] {
    engine::ui::AnimationClip fade;
    fade.name = "fadeOut";
    fade.length = CREDITS_FADE_OUT_SECONDS;
    fade.tracks.push_back({"",
                           AnimatedProperty::ALPHA,
                           {{0, {1}}, {CREDITS_FADE_OUT_SECONDS, {0}, CurveEase::OUT_QUAD}}});
    // Placed on the last alpha key, at 0.3 s, so the object is destroyed when it has become
    // invisible and not before.
    fade.events.push_back({CREDITS_FADE_OUT_SECONDS, "onFadeComplete"});
    auto c = std::make_shared<engine::ui::AnimatorController>();
    c->clips = {fade};
    return c;
  }();
  return controller;
}

}  // namespace game
