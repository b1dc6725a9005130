/*
 * Shows one judgement word by setting a label and firing a trigger on the slot's animator. The two
 * clips are built here in code and drive the alpha, scale and position of the child named by
 * LABEL. Both begin and end at alpha 0, so the word is visible only while a clip plays. Slots
 * without a controller of their own share a single one.
 */
#include "game/gameplay/judge/motion_control_result.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"

namespace game {

namespace {

using engine::ui::AnimatedProperty;
using engine::ui::AnimationClip;
using engine::ui::CurveEase;
using engine::ui::Keyframe;

constexpr char LABEL[] = "Text";
// How far the word travels while it fades, canvas units.
constexpr float DRIFT = 120;

Keyframe uniform(float time, float scale, CurveEase ease = CurveEase::OUT_QUAD) {
  return {time, {scale, scale, 1, 0}, ease};
}

Keyframe at(float time, float x, float y, CurveEase ease = CurveEase::OUT_QUAD) {
  return {time, {x, y, 0, 0}, ease};
}

// The second alpha 1 at 0.4 and the second origin key at 0.4 hold the word still; without them the
// fade and the rise would stretch back to the keys before. The length equals the time of the last
// keys.
AnimationClip showClip() {
  AnimationClip clip;
  clip.name = "show";
  clip.length = 0.7f;
  clip.tracks.push_back({LABEL,
                         AnimatedProperty::ALPHA,
                         {{0, {0}},
                          {0.08f, {1}, CurveEase::OUT_QUAD},
                          {0.4f, {1}},
                          {0.7f, {0}, CurveEase::IN_QUAD}}});
  clip.tracks.push_back({LABEL,
                         AnimatedProperty::SCALE,
                         {uniform(0, 0.6f), uniform(0.08f, 1.1f), uniform(0.18f, 1)}});
  clip.tracks.push_back(
      {LABEL, AnimatedProperty::POSITION, {at(0, 0, 0), at(0.4f, 0, 0), at(0.7f, 0, DRIFT)}});
  return clip;
}

// The shake swings 30 units each way, then 20, with a key every 0.06 s, and is back at the centre
// by 0.3. The word rests there until 0.5, when fading and sinking start together.
AnimationClip failClip() {
  AnimationClip clip;
  clip.name = "fail";
  clip.length = 0.8f;
  clip.tracks.push_back({LABEL,
                         AnimatedProperty::ALPHA,
                         {{0, {0}},
                          {0.05f, {1}, CurveEase::OUT_QUAD},
                          {0.5f, {1}},
                          {0.8f, {0}, CurveEase::IN_QUAD}}});
  clip.tracks.push_back({LABEL, AnimatedProperty::SCALE, {uniform(0, 1.5f), uniform(0.12f, 1)}});
  clip.tracks.push_back(
      {LABEL,
       AnimatedProperty::POSITION,
       {at(0, 0, 0), at(0.06f, -30, 0), at(0.12f, 30, 0), at(0.18f, -20, 0), at(0.24f, 20, 0),
        at(0.3f, 0, 0), at(0.5f, 0, 0), at(0.8f, 0, -DRIFT, CurveEase::IN_QUAD)}});
  return clip;
}

}  // namespace

void MotionControlResult::start() {
  lookUp();
}

// Fills in only what is missing, so it can run before every word, and a label or animator that has
// gone is looked for again. An animator that already has a controller keeps it.
void MotionControlResult::lookUp() {
  if (!animator.alive())
    animator = object().getComponent<engine::ui::Animator>();
  if (auto* a = animator.get(); a && !a->controller())
    a->setController(resultAnimatorController());
  if (text.alive())
    return;
  for (const engine::SceneObject* child : object().children()) {
    if (auto* label =
            child->alive() ? child->getComponentInChildren<engine::ui::Text>() : nullptr) {
      text = label;
      return;
    }
  }
}

void MotionControlResult::animateIn(std::string_view type, std::string_view words,
                                    engine::Color color) {
  lookUp();
  if (auto* label = text.get()) {
    label->setColor(color);
    label->setText(std::string(words));
  } else {
    // A missing label is logged, yet the trigger below still fires.
    engine::log("MotionControlResult: no text under \"" + object().name() + "\" to show \"" +
                std::string(words) + "\"");
  }
  // Only "bad" plays the fail clip; "too_early" and "inverted" are also misjudged moves but use
  // "show".
  if (auto* a = animator.get())
    a->setTrigger(type == "bad" ? "fail" : "show");
  else
    engine::log("MotionControlResult: no animator on \"" + object().name() + "\"");
}

std::shared_ptr<const engine::ui::AnimatorController> resultAnimatorController() {
  // Built once on the first call and then shared, hence const: a change would reach every slot.
  static const auto controller = [] {
    auto c = std::make_shared<engine::ui::AnimatorController>();
    c->clips = {showClip(), failClip()};
    return c;
  }();
  return controller;
}

}  // namespace game
