// The public face of the facility: handles, settings, sequences and the makers of tweens.
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_pool.h"

namespace engine {

using tween_detail::Binding;
using tween_detail::Child;
using tween_detail::Node;
using tween_detail::NodeKind;
using tween_detail::Pool;

// Turns handles into nodes of the shared pool and fills those nodes in. A maker reserves a slot
// with Pool::create, writes the value, binding or shake into it and returns a handle with the
// slot's index and generation. Later calls look the node up again by that pair, so a handle to a
// killed node finds nothing. Settings write straight into the node, while rewinding, completing
// and killing are passed to the pool. Sequences refer to their children by the same pair plus a
// start time, so an animation is configured first and inserted afterwards, before the sequence
// starts.
struct TweenAccess {
  template <class H>
  static H make(std::uint32_t index, const Node& n) {
    H handle;
    TweenHandle& base = handle;
    base.index_ = index;
    base.generation_ = n.generation;
    return handle;
  }
  static Node* node(const TweenHandle& h) { return Pool::get().find(h.index_, h.generation_); }
  static std::uint32_t index(const TweenHandle& h) { return h.index_; }
  /// The node, when it is a top-level animation that may be controlled on its own.
  static Node* controllable(const TweenHandle& h) {
    // Control calls go through here, while settings and state queries use node() and so still
    // reach an animation inside a sequence.
    Node* n = node(h);
    if (n && n->nested) {
      log("tween: an animation inside a sequence is driven by it; control the sequence");
      return nullptr;
    }
    return n;
  }
};

namespace {

float checkedSeconds(float seconds, const char* what) {
  // The finite test is needed besides the sign test because positive infinity would pass the
  // latter; NaN, infinity and negatives all become 0.
  if (std::isfinite(seconds) && seconds >= 0)
    return seconds;
  log(std::string("tween: ") + what + " must be a number of seconds >= 0; using 0");
  return 0;
}

}  // namespace

// Control and state.

void TweenHandle::play() {
  // A completed animation stays stopped here; it has to be rewound first, which clears the
  // completed flag.
  if (Node* n = TweenAccess::controllable(*this))
    n->playing = !n->completed;
}

void TweenHandle::pause() {
  if (Node* n = TweenAccess::controllable(*this))
    n->playing = false;
}

void TweenHandle::rewind() {
  if (TweenAccess::controllable(*this))
    Pool::get().rewind(index_);
}

void TweenHandle::restart() {
  if (Node* n = TweenAccess::controllable(*this)) {
    // The order matters: the pool's rewind leaves the node paused, so playing is set after it.
    Pool::get().rewind(index_);
    n->playing = true;
  }
}

void TweenHandle::complete() {
  if (TweenAccess::controllable(*this))
    Pool::get().complete(index_);
}

void TweenHandle::kill(bool complete) {
  if (TweenAccess::controllable(*this))
    Pool::get().kill(index_, complete);
}

bool TweenHandle::isActive() const {
  return TweenAccess::node(*this) != nullptr;
}

bool TweenHandle::isPlaying() const {
  const Node* n = TweenAccess::node(*this);
  return n && n->playing && !n->completed;
}

bool TweenHandle::isComplete() const {
  const Node* n = TweenAccess::node(*this);
  return n && n->completed;
}

float TweenHandle::elapsed() const {
  const Node* n = TweenAccess::node(*this);
  // The position counts the delay too. With a delay of 2, position 0.5 gives -1.5 and is reported
  // as 0, and position 3 gives 1.
  return n ? static_cast<float>(std::max(0.0, n->position - n->delay)) : 0;
}

float TweenHandle::duration() const {
  const Node* n = TweenAccess::node(*this);
  return n ? n->duration : 0;
}

int TweenHandle::completedLoops() const {
  const Node* n = TweenAccess::node(*this);
  return n ? n->completedLoops : 0;
}

// Settings.

template <class Self>
Self& TweenSettings<Self>::setEase(Ease ease) {
  if (Node* n = TweenAccess::node(*this))
    n->ease = ease;
  return self();
}

template <class Self>
Self& TweenSettings<Self>::setDelay(float seconds) {
  if (Node* n = TweenAccess::node(*this))
    n->delay = checkedSeconds(seconds, "a delay");
  return self();
}

template <class Self>
Self& TweenSettings<Self>::setLoops(int count, LoopType type) {
  if (Node* n = TweenAccess::node(*this)) {
    // Zero and anything below -1 fall back to one loop, so from here on a negative count can only
    // mean forever.
    if (count == 0 || count < -1) {
      log("tween: loops must be -1 (forever) or at least 1; playing once");
      count = 1;
    }
    // The duration is tested as it is now. An empty sequence still has none, so its elements must
    // be added before it is told to loop forever.
    if (count < 0 && n->duration <= 0) {
      log("tween: an animation of no duration cannot loop forever; playing once");
      count = 1;
    }
    n->loops = count;
    n->loopType = type;
  }
  return self();
}

template <class Self>
Self& TweenSettings<Self>::setId(std::string_view id) {
  if (Node* n = TweenAccess::node(*this))
    n->id.assign(id.data(), id.size());
  return self();
}

template <class Self>
Self& TweenSettings<Self>::setAutoKill(bool autoKill) {
  if (Node* n = TweenAccess::node(*this))
    n->autoKill = autoKill;
  return self();
}

template <class Self>
Self& TweenSettings<Self>::setUseScaledTime(bool scaled) {
  if (Node* n = TweenAccess::node(*this))
    n->useScaledTime = scaled;
  return self();
}

template <class Self>
Self& TweenSettings<Self>::setTimeScale(float scale) {
  // Negative, NaN and infinite scales become 0, which holds a started animation still without
  // changing its playing flag.
  if (Node* n = TweenAccess::node(*this))
    n->timeScale = std::isfinite(scale) && scale > 0 ? scale : 0;
  return self();
}

template <class Self>
Self& TweenSettings<Self>::setTarget(const Living& target) {
  // Besides stopping the animation with its object, a target keeps it out of the kill of ownerless
  // animations that runs when a scene is activated.
  if (Node* n = TweenAccess::node(*this))
    n->target = target.liveness();
  return self();
}

template <class Self>
Self& TweenSettings<Self>::onComplete(TweenCallback callback) {
  if (Node* n = TweenAccess::node(*this))
    n->onComplete = std::move(callback);
  return self();
}

template <class Self>
Self& TweenSettings<Self>::onUpdate(TweenCallback callback) {
  if (Node* n = TweenAccess::node(*this))
    n->onUpdate = std::move(callback);
  return self();
}

template <class Self>
Self& TweenSettings<Self>::onLoop(TweenCallback callback) {
  if (Node* n = TweenAccess::node(*this))
    n->onLoop = std::move(callback);
  return self();
}

template <class Self>
Self& TweenSettings<Self>::onKill(TweenCallback callback) {
  if (Node* n = TweenAccess::node(*this))
    n->onKill = std::move(callback);
  return self();
}

// The setting bodies live in this source file, so these two instantiations are what other sources
// link against. A new handle type built on TweenSettings needs its own line here.
template class TweenSettings<Tween>;
template class TweenSettings<Sequence>;

Tween& Tween::setRelative(bool relative) {
  if (Node* n = TweenAccess::node(*this))
    n->relative = relative;
  return *this;
}

// Sequences.

Sequence& Sequence::insert(float seconds, const TweenHandle& animation) {
  // The sequence must be controllable, so one already nested in another takes no more elements:
  // its length was counted when it was inserted.
  Node* seq = TweenAccess::controllable(*this);
  Node* child = TweenAccess::node(animation);
  if (!seq)
    return *this;
  // The nested test also keeps an animation from being added twice, and the comparison with the
  // sequence keeps it from containing itself.
  if (!child || child == seq || child->nested || child->started) {
    log("tween: a sequence takes only a new animation that is in no sequence; ignored");
    return *this;
  }
  if (seq->started) {
    log("tween: a sequence that has started cannot take more; ignored");
    return *this;
  }
  // An endless child has an infinite full duration, which would make the sequence endless too; the
  // count is cut before that length is read below.
  if (child->loops < 0) {
    log("tween: an animation that loops forever plays once inside a sequence");
    child->loops = 1;
  }
  const double start = checkedSeconds(seconds, "an insert time");
  // From here the pool's update no longer advances the child on its own, and drops it from its
  // list of roots at the end of the next pass.
  child->nested = true;
  child->playing = true;
  const Child entry{TweenAccess::index(animation), child->generation, start};
  // upper_bound keeps the children sorted by start and puts equal starts in the order they were
  // added: with starts 0, 1 and 1, another 1 goes last.
  auto at = std::upper_bound(seq->children.begin(), seq->children.end(), start,
                             [](double s, const Child& c) { return s < c.start; });
  seq->children.insert(at, entry);
  seq->lastStart = start;
  // The child's delay and loops count, and are read only now, so set them before inserting. A
  // child at 1 with delay 0.5, duration 1 and 2 loops ends at 3.5, which extends a sequence of 2
  // to 3.5 but leaves one of 5 alone.
  seq->duration =
      static_cast<float>(std::max<double>(seq->duration, start + child->fullDuration()));
  return *this;
}

Sequence& Sequence::append(const TweenHandle& animation) {
  const Node* seq = TweenAccess::node(*this);
  return insert(seq ? seq->duration : 0, animation);
}

Sequence& Sequence::join(const TweenHandle& animation) {
  const Node* seq = TweenAccess::node(*this);
  // The start of the latest added element is used, even if another element starts later on the
  // timeline.
  return insert(seq ? static_cast<float>(seq->lastStart) : 0, animation);
}

Sequence& Sequence::appendInterval(float seconds) {
  // Only the end moves, not lastStart. After one 2-second element and an interval of 1, append()
  // lands at 3 while join() still lands at 0.
  if (Node* seq = TweenAccess::controllable(*this))
    seq->duration += checkedSeconds(seconds, "an interval");
  return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
  if (Node* seq = TweenAccess::controllable(*this)) {
    const float shift = checkedSeconds(seconds, "an interval");
    // All starts move by the same amount, so the list stays sorted without a new search: starts 0
    // and 2 shifted by 1 become 1 and 3.
    for (Child& c : seq->children)
      c.start += shift;
    seq->duration += shift;
    // Shifted along with the children, so that a following join() still lines up with the element
    // added last.
    seq->lastStart += shift;
  }
  return *this;
}

Sequence& Sequence::insertCallback(float seconds, TweenCallback callback) {
  std::uint32_t index = 0;
  if (!TweenAccess::node(*this) || !Pool::get().create(NodeKind::CALLBACK, index))
    return *this;
  // The callback becomes a node of its own, carried as its completion callback. It is fetched
  // after create(), which may resize the pool.
  Node& n = Pool::get().at(index);
  n.onComplete = std::move(callback);
  return insert(seconds, TweenAccess::make<Tween>(index, n));
}

Sequence& Sequence::appendCallback(TweenCallback callback) {
  // The end is read before the callback's node is made, and passed by value.
  const Node* seq = TweenAccess::node(*this);
  return insertCallback(seq ? seq->duration : 0, std::move(callback));
}

namespace tween {
namespace {

// Both arrays must hold at least `components` floats, from 1 for a float to 4 for a color. The
// setter has 64 inline bytes rather than 48 because the callers wrap a whole SmallFunction in a
// lambda: its 48 bytes plus table pointer pad to 64 with 8-byte pointers and 16-byte alignment, so
// the wrapper still fits inline.
Tween makeValue(int components, const float* from, const float* to, float seconds,
                SmallFunction<void(const float*), 64> setter) {
  std::uint32_t index = 0;
  if (!Pool::get().create(NodeKind::VALUE, index))
    return {};
  Node& n = Pool::get().at(index);
  n.components = components;
  std::copy(from, from + components, n.from);
  std::copy(to, to + components, n.to);
  n.duration = checkedSeconds(seconds, "a duration");
  n.setter = std::move(setter);
  return TweenAccess::make<Tween>(index, n);
}

Tween bind(SceneObject& object, Binding binding, Vec3 to, float seconds) {
  // The zeros are placeholders, since the object's real start value is read only when the tween
  // starts.
  const float zero[3] = {0, 0, 0};
  const float end[3] = {to.x, to.y, to.z};
  Tween t = makeValue(3, zero, end, seconds, nullptr);
  // Without a running App makeValue returns an empty handle; the lookup then fails and that handle
  // is passed on unchanged.
  if (Node* n = TweenAccess::node(t)) {
    n->binding = binding;
    n->object = &object;
    n->target = object.liveness();
  }
  return t;
}

Tween makeShake(Vec3 origin, const ShakeDef& def, Binding binding, SceneObject* object,
                Vec3Setter setter) {
  std::uint32_t index = 0;
  if (!Pool::get().create(NodeKind::SHAKE, index))
    return {};
  Node& n = Pool::get().at(index);
  n.components = 3;
  n.from[0] = origin.x;
  n.from[1] = origin.y;
  n.from[2] = origin.z;
  n.shake = def;
  n.shake.duration = checkedSeconds(def.duration, "a shake's duration");
  // Written as a negated test so that NaN is caught as well; a vibrato of exactly 0 is accepted.
  if (!(def.vibrato >= 0)) {
    log("tween: a shake's vibrato must be >= 0; using 10");
    n.shake.vibrato = 10;
  }
  n.duration = n.shake.duration;
  // Replaces the default ease set by create(), so a shake runs evenly through time unless
  // setEase() is called on it.
  n.ease = Ease::LINEAR;
  Random& random = engine::random();
  // Two draws build the 64-bit seed, so making a shake advances the shared generator even if it is
  // never played. The seed stays in the node, which lets a rewind repeat the same path.
  n.shakeSeed = random.next() | static_cast<std::uint64_t>(random.next()) << 32;
  n.binding = binding;
  if (object) {
    n.object = object;
    n.target = object->liveness();
  } else if (setter) {
    // The lambda is mutable because calling a SmallFunction is a non-const operation. An empty
    // setter is not wrapped, so the node's setter stays empty and can be tested as such.
    n.setter = [f = std::move(setter)](const float* v) mutable { f({v[0], v[1], v[2]}); };
  }
  return TweenAccess::make<Tween>(index, n);
}

}  // namespace

Tween to(float from, float to, float seconds, FloatSetter setter) {
  return makeValue(1, &from, &to, seconds,
                   [f = std::move(setter)](const float* v) mutable { f(v[0]); });
}

Tween to(Vec2 from, Vec2 to, float seconds, Vec2Setter setter) {
  const float a[2] = {from.x, from.y};
  const float b[2] = {to.x, to.y};
  return makeValue(2, a, b, seconds, [f = std::move(setter)](const float* v) mutable {
    f({v[0], v[1]});
  });
}

Tween to(Vec3 from, Vec3 to, float seconds, Vec3Setter setter) {
  const float a[3] = {from.x, from.y, from.z};
  const float b[3] = {to.x, to.y, to.z};
  return makeValue(3, a, b, seconds, [f = std::move(setter)](const float* v) mutable {
    f({v[0], v[1], v[2]});
  });
}

Tween to(Color from, Color to, float seconds, ColorSetter setter) {
  const float a[4] = {from.r, from.g, from.b, from.a};
  const float b[4] = {to.r, to.g, to.b, to.a};
  return makeValue(4, a, b, seconds, [f = std::move(setter)](const float* v) mutable {
    f({v[0], v[1], v[2], v[3]});
  });
}

Tween localMove(SceneObject& object, Vec3 to, float seconds) {
  return bind(object, Binding::LOCAL_POSITION, to, seconds);
}
Tween move(SceneObject& object, Vec3 worldTo, float seconds) {
  return bind(object, Binding::POSITION, worldTo, seconds);
}
Tween localScale(SceneObject& object, Vec3 to, float seconds) {
  return bind(object, Binding::LOCAL_SCALE, to, seconds);
}
Tween localRotate(SceneObject& object, Vec3 eulerTo, float seconds) {
  return bind(object, Binding::LOCAL_ROTATION, eulerTo, seconds);
}
Tween rotate(SceneObject& object, Vec3 worldEulerTo, float seconds) {
  return bind(object, Binding::ROTATION, worldEulerTo, seconds);
}

Tween shake(Vec3 origin, const ShakeDef& def, Vec3Setter setter) {
  return makeShake(origin, def, Binding::SETTER, nullptr, std::move(setter));
}
Tween shakeLocalPosition(SceneObject& object, const ShakeDef& def) {
  // The origin passed here is zero; the object's own value is picked up at the start.
  return makeShake({}, def, Binding::LOCAL_POSITION, &object, nullptr);
}
Tween shakeLocalRotation(SceneObject& object, const ShakeDef& def) {
  return makeShake({}, def, Binding::LOCAL_ROTATION, &object, nullptr);
}
Tween shakeLocalScale(SceneObject& object, const ShakeDef& def) {
  return makeShake({}, def, Binding::LOCAL_SCALE, &object, nullptr);
}

Sequence sequence() {
  std::uint32_t index = 0;
  if (!Pool::get().create(NodeKind::SEQUENCE, index))
    return {};
  return TweenAccess::make<Sequence>(index, Pool::get().at(index));
}

int kill(std::string_view id, bool complete) {
  return Pool::get().killWhere(complete, id, nullptr, false);
}
int killTweensOf(const Living& target, bool complete) {
  // Targets are matched by the identity of their liveness record, not by comparing objects.
  return Pool::get().killWhere(complete, {}, target.liveness().get(), false);
}
int killAll(bool complete) {
  return Pool::get().killWhere(complete, {}, nullptr, true);
}
int activeCount() {
  return Pool::get().activeCount();
}

void setCapacity(int tweens, int sequences) {
  if (tweens < 0 || sequences < 0) {
    log("tween: capacities must be >= 0; ignored");
    return;
  }
  // Tweens and sequences share one pool of nodes, so only the sum matters.
  Pool::get().setCapacity(tweens + sequences);
}

Defaults& defaults() {
  return Pool::get().defaults();
}
void setTimeScale(float scale) {
  Pool::get().setTimeScale(scale);
}
void resetForTests() {
  Pool::get().reset();
}

}  // namespace tween
}  // namespace engine
