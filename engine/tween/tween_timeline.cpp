// The timeline walk: moving a node to a time, through its delay and loops, and what each kind
// of node does at a point of its loop (values, shakes, a sequence's children).
#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/tween/shake.h"
#include "engine/tween/tween_pool.h"

namespace engine::tween_detail {
namespace {

Vec3 toVec3(const float* v) {
  return {v[0], v[1], v[2]};
}

void store(Vec3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

Vec3 read(const Node& n) {
  switch (n.binding) {
    case Binding::LOCAL_POSITION:
      return n.object->localPosition();
    case Binding::POSITION:
      return n.object->position();
    case Binding::LOCAL_SCALE:
      return n.object->localScale();
    case Binding::LOCAL_ROTATION:
      return n.object->localEulerAngles();
    case Binding::ROTATION:
      return n.object->eulerAngles();
    case Binding::SETTER:
      break;
  }
  return {};
}

// Which loop `t` (seconds after the delay) falls in, and how far into it; the end of the last
// loop counts as that loop's end.
void split(const Node& n, double t, long long& k, double& l) {
  const double d = n.duration;
  k = static_cast<long long>(std::floor(t / d));
  l = t - static_cast<double>(k) * d;
  if (n.loops >= 0 && k >= n.loops) {
    k = n.loops - 1;
    l = d;
  }
}

// The playhead inside a loop: yoyo loops of odd number run backwards.
double effective(const Node& n, long long k, double l) {
  return n.loopType == LoopType::YOYO && k % 2 == 1 ? n.duration - l : l;
}

}  // namespace

void Pool::write(Node& n, const float* value) {
  switch (n.binding) {
    case Binding::SETTER:
      if (n.setter) {
        ++depth_;
        n.setter(value);
        --depth_;
      }
      return;
    case Binding::LOCAL_POSITION:
      return n.object->setLocalPosition(toVec3(value));
    case Binding::POSITION:
      return n.object->setPosition(toVec3(value));
    case Binding::LOCAL_SCALE:
      return n.object->setLocalScale(toVec3(value));
    case Binding::LOCAL_ROTATION:
      return n.object->setLocalEulerAngles(toVec3(value));
    case Binding::ROTATION:
      return n.object->setEulerAngles(toVec3(value));
  }
}

void Pool::startUp(Node& n) {
  if (n.targetGone())
    return;
  // Bindings start from the object's value at this moment: in a sequence, where the element
  // before left it. Relative ends and shake origins are fixed by it too.
  if (n.binding != Binding::SETTER)
    store(read(n), n.from);
  if (n.relative && n.kind == NodeKind::VALUE) {
    for (int i = 0; i < n.components; ++i)
      n.to[i] += n.from[i];
  }
}

void Pool::apply(Node& n, double local, bool forward) {
  if (n.targetGone())
    return;  // the owner of a root stops it at the next update; a nested one just sits still
  float value[4];
  if (n.kind == NodeKind::SHAKE) {
    const Vec3 offset = shakeOffset(n.shake, n.shakeSeed, static_cast<float>(local));
    store(toVec3(n.from) + offset, value);
  } else {
    const float t = n.duration > 0 ? static_cast<float>(local / n.duration) : (forward ? 1 : 0);
    const float p = evaluateEase(n.ease, t);
    for (int i = 0; i < n.components; ++i)
      value[i] = n.from[i] + (n.to[i] - n.from[i]) * p;
  }
  write(n, value);
}

void Pool::span(std::uint32_t index, double a, double b, bool forward, bool fire) {
  Node& n = nodes_[index];
  switch (n.kind) {
    case NodeKind::VALUE:
    case NodeKind::SHAKE:
      return apply(n, b, forward);
    case NodeKind::SEQUENCE:
      return spanSequence(index, a, b, forward, fire);
    case NodeKind::CALLBACK:
      return;  // its action is its completion callback
  }
}

void Pool::spanSequence(std::uint32_t index, double a, double b, bool forward, bool fire) {
  Node& seq = nodes_[index];
  const std::uint32_t generation = seq.generation;
  const double d = seq.duration;
  if (seq.ease != Ease::LINEAR && d > 0) {
    a = d * evaluateEase(seq.ease, static_cast<float>(a / d));
    b = d * evaluateEase(seq.ease, static_cast<float>(b / d));
    forward = b >= a;
  }
  const double lo = std::min(a, b);
  const double hi = std::max(a, b);
  const std::size_t count = seq.children.size();
  // Forward in start order, backward in reverse, so that of two children on one property the
  // later one wins going forward and the earlier one's start value wins going back.
  for (std::size_t k = 0; k < count; ++k) {
    const Child child = seq.children[forward ? k : count - 1 - k];
    const Node* c = find(child.index, child.generation);
    if (!c || child.start > hi || child.start + c->fullDuration() < lo)
      continue;
    goTo(child.index, b - child.start, forward, fire);
    if (!alive(index, generation))
      return;
  }
}

void Pool::walk(Node& n, std::uint32_t index, double t0, double t1, bool fire) {
  const std::uint32_t generation = n.generation;
  const double d = n.duration;
  if (d <= 0) {
    span(index, 0, 0, true, fire);
    if (alive(index, generation))
      n.completedLoops = std::max(n.loops, 1);
    return;
  }
  long long k0, k1;
  double l0, l1;
  split(n, t0, k0, l0);
  split(n, t1, k1, l1);
  for (long long k = k0; k <= k1; ++k) {
    if (k > k0 && n.loopType == LoopType::RESTART) {
      span(index, d, 0, false, false);  // back to the loop's start, quietly
      if (!alive(index, generation))
        return;
    }
    const double a = k == k0 ? effective(n, k, l0) : effective(n, k, 0);
    const double b = k == k1 ? effective(n, k, l1) : effective(n, k, d);
    span(index, a, b, b >= a, fire);
    if (!alive(index, generation))
      return;
    const bool loopEnded = k < k1 || (n.loops >= 0 && k == n.loops - 1 && l1 >= d);
    if (loopEnded) {
      n.completedLoops = static_cast<int>(std::min<long long>(k + 1, 1 << 30));
      if (fire)
        call(n.onLoop);
      if (!alive(index, generation))
        return;
    }
  }
}

void Pool::goTo(std::uint32_t index, double position, bool forward, bool fire) {
  Node& n = nodes_[index];
  const std::uint32_t generation = n.generation;
  const double full = n.fullDuration();
  const double old = n.position;
  const double target = std::clamp(position, 0.0, full);
  if (n.started && target == old) {
    const bool nothingToDo = forward ? (n.completed || target < full) : !n.completed;
    if (nothingToDo)
      return;
  }
  n.position = target;
  const double t0 = old - n.delay;
  const double t1 = target - n.delay;
  if (!forward) {
    if (!n.started)
      return;
    // Going back is for rewinds: the whole loop is swept, so every child that ran is undone.
    long long k = 0;
    double l = 0;
    if (n.duration > 0)
      split(n, std::max(t1, 0.0), k, l);
    span(index, n.duration, effective(n, k, l), false, false);
    if (alive(index, generation)) {
      n.completed = false;
      n.completedLoops = static_cast<int>(k);
    }
    return;
  }
  if (t1 < 0)
    return;  // still waiting out the delay
  if (!n.started) {
    n.started = true;
    startUp(n);
  }
  walk(n, index, std::max(t0, 0.0), t1, fire);
  if (!alive(index, generation))
    return;
  if (fire)
    call(n.onUpdate);
  if (!alive(index, generation))
    return;
  if (target >= full && !n.completed) {
    n.completed = true;
    if (fire)
      call(n.onComplete);
  }
}

}  // namespace engine::tween_detail
