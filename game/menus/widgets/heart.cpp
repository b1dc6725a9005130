/*
 * Builds and drives a heart made of two stacked images whose filling and emptying are animation
 * clips. animate() and emptyHeart() only name a trigger; trigger() passes it to whatever
 * liveAnimator() finds, which also supplies the shared controller when there is none. The clips
 * find their images by child name, so createHeart() and the tracks use the same two constants.
 */
#include "game/menus/widgets/heart.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/asset_loader.h"
#include "game/menus/widgets/widget_pictures.h"
#include "game_asset_names.h"

namespace game {

namespace {

namespace sprites = asset_names::sprites;
using engine::ui::AnimatedProperty;
using engine::ui::AnimationClip;
using engine::ui::AnimationTrack;
using engine::ui::CurveEase;

// These are both the names of the child objects and the track paths in the clips. A heart built in
// a scene needs children with the same names, or the clips have nothing to move.
constexpr char FULL[] = "Full";
constexpr char EMPTY[] = "Empty";

AnimationTrack scaleTrack(const char* path, std::initializer_list<engine::ui::Keyframe> keys) {
  return {path, AnimatedProperty::SCALE, keys};
}

// Scales x and y alike and keeps z at 1, so the picture grows without distortion.
engine::ui::Keyframe uniform(float time, float scale, CurveEase ease = CurveEase::LINEAR) {
  return {time, {scale, scale, 1, 0}, ease};
}

// The keys at time 0 set alpha 0 and scale 0.4, so the clip begins from a small, transparent heart
// whatever was shown before. Alpha is complete at 0.15 s, just as the scale peaks, so the settling
// from 1.25 to 1 is seen at full opacity.
AnimationClip fillClip() {
  AnimationClip clip;
  clip.name = "animate";
  clip.length = 0.3f;
  clip.tracks.push_back(
      {FULL, AnimatedProperty::ALPHA, {{0, {0}}, {0.15f, {1}, CurveEase::OUT_QUAD}}});
  clip.tracks.push_back(
      scaleTrack(FULL, {uniform(0, 0.4f), uniform(0.15f, 1.25f, CurveEase::OUT_QUAD),
                        uniform(0.3f, 1, CurveEase::IN_OUT_QUAD)}));
  return clip;
}

// "Full" ends transparent at scale 1.6 and is not brought back here; the first scale key of
// fillClip() resets it. The outline stays visible, so its track dips to 0.85 at 0.08 s and returns
// to 1, its resting size.
AnimationClip emptyClip() {
  AnimationClip clip;
  clip.name = "empty";
  clip.length = 0.25f;
  clip.tracks.push_back(
      {FULL, AnimatedProperty::ALPHA, {{0, {1}}, {0.25f, {0}, CurveEase::OUT_QUAD}}});
  clip.tracks.push_back(
      scaleTrack(FULL, {uniform(0, 1), uniform(0.25f, 1.6f, CurveEase::OUT_QUAD)}));
  clip.tracks.push_back(
      scaleTrack(EMPTY, {uniform(0, 1), uniform(0.08f, 0.85f, CurveEase::OUT_QUAD),
                         uniform(0.25f, 1, CurveEase::IN_OUT_QUAD)}));
  return clip;
}

engine::ui::Image& heartImage(engine::SceneObject& parent, const char* name) {
  engine::SceneObject& object = engine::SceneObject::create(name, &parent);
  engine::ui::RectTransform::of(object).setSizeDelta({HEART_WIDTH, HEART_HEIGHT});
  auto& image = object.addComponent<engine::ui::Image>();
  image.setRaycastTarget(false);
  return image;
}

}  // namespace

void Heart::start() {
  AssetLoader::initialize();
  widgets::showPicture(heart.get(), sprites::HEART, "Heart", object());
  widgets::showPicture(empty.get(), sprites::HEART_EMPTY, "Heart", object());
  // Called for its side effect: an animator without a controller gets one now, before the first
  // trigger.
  liveAnimator();
}

void Heart::animate() {
  trigger("animate");
}

void Heart::emptyHeart() {
  trigger("empty");
}

void Heart::trigger(const char* name) {
  if (auto* a = liveAnimator())
    a->setTrigger(name);
  else
    engine::log("Heart: no animator for \"" + object().name() + "\"; trigger \"" + name +
                "\" dropped");
}

// Looks again on the heart's own object whenever the reference is unset or its animator is gone,
// so an animator added later is still found. A controller that is already set is kept. Returns
// null when there is no animator, which trigger() turns into a log line.
engine::ui::Animator* Heart::liveAnimator() {
  if (!animator.alive())
    animator = object().getComponent<engine::ui::Animator>();
  engine::ui::Animator* a = animator.get();
  if (a && !a->controller())
    a->setController(heartAnimatorController());
  return a;
}

std::shared_ptr<const engine::ui::AnimatorController> heartAnimatorController() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::ui::AnimatorController>();
    c->clips = {fillClip(), emptyClip()};
    return c;
  }();
  return controller;
}

Heart& createHeart(engine::SceneObject& parent, std::string name) {
  engine::SceneObject& object = engine::SceneObject::create(std::move(name), &parent);
  engine::ui::RectTransform::of(object).setSizeDelta({HEART_WIDTH, HEART_HEIGHT});
  auto& widget = object.addComponent<Heart>();
  // The outline is created first so that "Full", the later sibling, is drawn over it.
  widget.empty = &heartImage(object, EMPTY);
  engine::ui::Image& full = heartImage(object, FULL);
  full.setColor(full.color().withAlpha(0));
  widget.heart = &full;
  // No controller is given here; liveAnimator() adds it when the heart starts or is first
  // triggered.
  widget.animator = &object.addComponent<engine::ui::Animator>();
  return widget;
}

}  // namespace game
