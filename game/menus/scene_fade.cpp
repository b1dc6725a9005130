/*
 * Builds the black overlay that fades a scene in and out. createSceneFade() makes the object and
 * gives its animator the shared controller, whose default clip is the fade-in. The fade-out clip
 * carries the event that tells listeners the screen is dark.
 */
#include "game/menus/scene_fade.h"

#include "engine/core/scene_object.h"
#include "engine/ui/animation_clip.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {

using engine::ui::AnimationClip;
using engine::ui::CurveEase;

// Two keys span the clip: `from` at 0 s and `to` at 0.5 s. The fade-out passes 0 and 1, going from
// clear to opaque.
AnimationClip alphaClip(const char* name, float from, float to) {
  AnimationClip clip;
  clip.name = name;
  clip.length = scene_fade::FADE_SECONDS;
  clip.tracks.push_back(
      {"",
       engine::ui::AnimatedProperty::ALPHA,
       {{0, {from}, CurveEase::LINEAR}, {scene_fade::FADE_SECONDS, {to}, CurveEase::OUT_QUAD}}});
  return clip;
}

}  // namespace

std::shared_ptr<const engine::ui::AnimatorController> sceneFadeController() {
  // Built on the first call and kept for the program's life; it is handed out as const because all
  // the fades share it.
  static const auto controller = [] {
    auto c = std::make_shared<engine::ui::AnimatorController>();
    c->clips.push_back(alphaClip(scene_fade::FADE_IN, 1, 0));
    AnimationClip out = alphaClip(scene_fade::FADE_OUT, 0, 1);
    // The event sits at the clip's last moment, when alpha has reached 1. The fade-in has no such
    // event, so opening a scene does not call the listeners.
    out.events.push_back({scene_fade::FADE_SECONDS, scene_fade::ON_FADE_COMPLETE});
    c->clips.push_back(std::move(out));
    c->defaultClip = scene_fade::FADE_IN;
    return std::shared_ptr<const engine::ui::AnimatorController>(std::move(c));
  }();
  return controller;
}

engine::ui::Animator& createSceneFade(engine::SceneObject& canvas) {
  engine::SceneObject& object = engine::SceneObject::create("Fade", &canvas);
  auto& rect = engine::ui::RectTransform::of(object);
  // Anchors at opposite corners with no extra size make the image follow the canvas at whatever
  // size it has.
  rect.setAnchors({0, 0}, {1, 1});
  rect.setSizeDelta({0, 0});
  auto& image = object.addComponent<engine::ui::Image>();
  // Starts opaque, matching the fade-in's first key, so the scene is not visible before the clip
  // begins.
  image.setColor({0, 0, 0, 1});
  image.setRaycastTarget(false);
  auto& animator = object.addComponent<engine::ui::Animator>();
  animator.setController(sceneFadeController());
  return animator;
}

}  // namespace game
