/*
 * Plays one clip at a time, with time_ as its playhead. Each advance handles queued triggers
 * first, then moves the playhead, writes the tracks to the scene objects and fires the events it
 * passed. A listener may start another clip or destroy the animator, so generation_ and a Ref to
 * itself are checked after each call, and the old pass stops if either shows a change. play writes
 * the first frame at once but leaves events to the next advance.
 */
#include "engine/ui/animator.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  current_.clear();
  time_ = 0;
  // Before the animator has started, nothing plays here; start picks up the default clip. Queued
  // triggers survive the change of controller.
  if (started() && controller_ && !controller_->defaultClip.empty())
    play(controller_->defaultClip);
}

bool Animator::loadController(std::string_view path) {
  auto controller = AnimatorController::load(path);
  if (!controller)
    return false;
  setController(std::move(controller));
  return true;
}

void Animator::setTrigger(std::string_view trigger) {
  pendingTriggers_.emplace_back(trigger);
}

void Animator::resetTrigger(std::string_view trigger) {
  std::erase(pendingTriggers_, std::string(trigger));
}

bool Animator::play(std::string_view clip) {
  const AnimationClip* c = controller_ ? controller_->find(clip) : nullptr;
  if (!c)
    return false;
  current_ = c->name;
  time_ = 0;
  fresh_ = true;
  ++generation_;
  apply(*c, 0);
  return true;
}

void Animator::addEventListener(std::string function, std::function<void()> listener) {
  listeners_.emplace(std::move(function), std::move(listener));
}

bool Animator::playing() const {
  const AnimationClip* c = controller_ ? controller_->find(current_) : nullptr;
  return c && (c->loop || time_ < c->length);
}

void Animator::start() {
  // A clip already begun by an earlier play call is not replaced by the default.
  if (controller_ && current_.empty() && !controller_->defaultClip.empty())
    play(controller_->defaultClip);
}

void Animator::update() {
  advance(useUnscaledTime ? time().unscaledDeltaTime() : time().deltaTime());
}

void Animator::consumeTriggers() {
  if (!controller_)
    return;
  std::vector<std::string> triggers;
  // Emptying the queue first lets unknown triggers be put back without being looped over again.
  // Known ones play in order, and the last stays current.
  triggers.swap(pendingTriggers_);
  for (const std::string& t : triggers) {
    if (const AnimationClip* c = controller_->clipForTrigger(t))
      play(c->name);
    else
      pendingTriggers_.push_back(t);
  }
}

void Animator::advance(float seconds) {
  consumeTriggers();
  const AnimationClip* clip = controller_ ? controller_->find(current_) : nullptr;
  if (!clip)
    return;
  const int generation = generation_;
  const Ref<Animator> self(this);
  float from = time_;
  float to = time_ + std::max(0.0f, seconds);
  bool includeFrom = fresh_;
  fresh_ = false;
  // A looping clip may wrap more than once in a long frame; each lap fires its events.
  while (clip->loop && clip->length > 0 && to >= clip->length) {
    // With length 1, time_ 0.75 and a step of 1.5, the spans are 0.75 to 1, then 0 to 1, and 0 to
    // 0.25 after the loop.
    fireEvents(*clip, from, clip->length, includeFrom);
    if (!self.alive() || generation != generation_)
      return;
    to -= clip->length;
    from = 0;
    includeFrom = true;
  }
  if (!clip->loop)
    to = std::min(to, clip->length);
  time_ = to;
  // Properties go before this last span's events, so listeners see the object as it is at the new
  // time.
  apply(*clip, time_);
  fireEvents(*clip, from, to, includeFrom);
  if (!self.alive() || generation != generation_)
    return;
  // The test on from holds only in the advance that reaches the end, so a held clip does not try
  // next again. Time beyond the end is dropped.
  if (!clip->loop && time_ >= clip->length && from < clip->length && !clip->next.empty())
    play(clip->next);
}

void Animator::fireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
  const int generation = generation_;
  const Ref<Animator> self(this);
  for (const AnimationEvent& e : clip.events) {
    // The lower bound is normally open, so an event exactly where one advance stopped does not
    // fire again in the next.
    const bool due = (e.time > from || (includeFrom && e.time >= from)) && e.time <= to;
    if (!due)
      continue;
    auto [first, last] = listeners_.equal_range(e.function);
    // Copies are called because a listener may destroy the animator, and the map with it.
    std::vector<std::function<void()>> calls;
    for (auto it = first; it != last; ++it)
      calls.push_back(it->second);
    for (const auto& call : calls) {
      call();
      if (!self.alive() || generation != generation_)
        return;
    }
  }
}

void Animator::apply(const AnimationClip& clip, float time) {
  for (const AnimationTrack& track : clip.tracks) {
    SceneObject* target = track.path.empty() ? &object() : object().find(track.path);
    // A path that finds no object is skipped, and the other tracks still apply.
    if (!target)
      continue;
    const auto v = track.evaluate(time);
    switch (track.property) {
      case AnimatedProperty::ALPHA:
        if (auto* group = target->getComponent<CanvasGroup>()) {
          group->setAlpha(v[0]);
        } else {
          for (Graphic* g : target->getComponents<Graphic>())
            g->setColor(g->color().withAlpha(v[0]));
          for (SpriteRenderer* s : target->getComponents<SpriteRenderer>())
            s->setColor(s->color().withAlpha(v[0]));
        }
        break;
      case AnimatedProperty::SCALE:
        target->setLocalScale({v[0], v[1], v[2]});
        break;
      case AnimatedProperty::POSITION:
        target->setLocalPosition({v[0], v[1], v[2]});
        break;
      case AnimatedProperty::COLOR:
        for (Graphic* g : target->getComponents<Graphic>())
          g->setColor({v[0], v[1], v[2], v[3]});
        for (SpriteRenderer* s : target->getComponents<SpriteRenderer>())
          s->setColor({v[0], v[1], v[2], v[3]});
        break;
      case AnimatedProperty::ACTIVE:
        target->setActive(v[0] > 0.5f);
        break;
    }
  }
}

}  // namespace engine::ui
