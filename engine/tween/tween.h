// The tween facility: "animate what, to which value, over how many seconds, with which easing".
// Start with tween::to() (a value through a setter), the scene-object bindings below, and
// tween::sequence(). Handles (Tween, Sequence) are small copyable ids; once their animation is
// killed they go stale and every call on them does nothing. Everything runs on the main thread,
// advanced once per frame at the App's TWEENS stage.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/small_function.h"

namespace engine {

class SceneObject;

enum class LoopType {
  RESTART,  ///< each loop starts again from the beginning
  YOYO,     ///< every other loop plays backwards
};

/// Callbacks of an animation; they may create, control or kill animations, this one included.
using TweenCallback = SmallFunction<void()>;

/// What every animation handle shares: control, state and settings.
class TweenHandle {
 public:
  TweenHandle() = default;

  // Control. Calls on a stale handle, or on an animation nested in a sequence, do nothing.
  void play();
  void pause();
  /// Back to the start (before the delay), start values applied, paused. No callbacks.
  void rewind();
  /// Rewinds and plays.
  void restart();
  /// Jumps to the end and fires the completion callbacks (ignored when looping forever).
  void complete();
  /// Stops the animation for good; with `complete` it first jumps to the end.
  void kill(bool complete = false);

  // State.
  /// False once killed: by kill(), on completion when auto-kill is on, or when its target died.
  bool isActive() const;
  bool isPlaying() const;
  bool isComplete() const;
  /// Seconds played, loops included, the delay not.
  float elapsed() const;
  /// Seconds of one loop, without the delay.
  float duration() const;
  int completedLoops() const;

  /// Same animation (stale or not).
  bool operator==(const TweenHandle& o) const = default;

 private:
  friend struct TweenAccess;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  ///< 0: never valid
};

/// Chainable settings, returning the handle's own type. Set them before the animation starts.
template <class Self>
class TweenSettings : public TweenHandle {
 public:
  Self& setEase(Ease ease);
  /// Seconds waited before the first loop (not repeated by loops).
  Self& setDelay(float seconds);
  /// `count` loops in all; -1 loops forever.
  Self& setLoops(int count, LoopType type = LoopType::RESTART);
  /// A text id for tween::kill(id).
  Self& setId(std::string_view id);
  /// Kept after completion (paused at its end) for a later rewind and play when false.
  Self& setAutoKill(bool autoKill);
  /// Runs on the scaled game clock instead of the unscaled one.
  Self& setUseScaledTime(bool scaled);
  /// Multiplies this animation's own speed.
  Self& setTimeScale(float scale);
  /// Binds the animation to an object: it stops itself when the object goes, and
  /// tween::killTweensOf(object) finds it.
  Self& setTarget(const Living& target);
  Self& onComplete(TweenCallback callback);
  /// After every step that moved the animation.
  Self& onUpdate(TweenCallback callback);
  /// At the end of every loop, the last one included (before onComplete).
  Self& onLoop(TweenCallback callback);
  /// When killed, however that happens.
  Self& onKill(TweenCallback callback);

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

/// A single tween: a value, a scene-object property, or a shake.
class Tween : public TweenSettings<Tween> {
 public:
  Tween() = default;
  /// The end value counts as an offset from the start value, read when the tween starts.
  Tween& setRelative(bool relative = true);
};

/// Tweens laid out on one timeline. Its duration is the end of its last element. Its own ease
/// (linear unless set) remaps the whole timeline.
class Sequence : public TweenSettings<Sequence> {
 public:
  Sequence() = default;
  /// Adds at the current end. The animation must be new: not started, not in a sequence.
  Sequence& append(const TweenHandle& animation);
  /// Adds at the start time of the element added last.
  Sequence& join(const TweenHandle& animation);
  /// Adds at `seconds` from the sequence's start.
  Sequence& insert(float seconds, const TweenHandle& animation);
  Sequence& appendInterval(float seconds);
  /// Shifts everything added so far by `seconds`.
  Sequence& prependInterval(float seconds);
  Sequence& appendCallback(TweenCallback callback);
  Sequence& insertCallback(float seconds, TweenCallback callback);
};

/// A shake: waypoints at `vibrato` per second, each turned about 180° ± `randomness` degrees
/// from the one before, at most `strength` on each axis, back at the origin at the end.
struct ShakeDef {
  Vec3 strength{1, 1, 0};
  float duration = 1;     ///< seconds
  float vibrato = 10;     ///< waypoints per second
  float randomness = 90;  ///< degrees, 0 to 180
  bool snapping = false;  ///< rounds the offsets to whole units
  bool fadeOut = true;    ///< the strength falls to 0 over the shake
};

namespace tween {

using FloatSetter = SmallFunction<void(float)>;
using Vec2Setter = SmallFunction<void(Vec2)>;
using Vec3Setter = SmallFunction<void(Vec3)>;
using ColorSetter = SmallFunction<void(Color)>;

/// Animates a value from `from` to `to` over `seconds`, calling `setter` at each step.
Tween to(float from, float to, float seconds, FloatSetter setter);
Tween to(Vec2 from, Vec2 to, float seconds, Vec2Setter setter);
Tween to(Vec3 from, Vec3 to, float seconds, Vec3Setter setter);
Tween to(Color from, Color to, float seconds, ColorSetter setter);

// Scene-object bindings: the start value is read when the tween starts; the object is the
// tween's target. Rotations are Euler degrees, lerped per axis (so 359.5 turns almost once).
Tween localMove(SceneObject& object, Vec3 to, float seconds);
Tween move(SceneObject& object, Vec3 worldTo, float seconds);
Tween localScale(SceneObject& object, Vec3 to, float seconds);
Tween localRotate(SceneObject& object, Vec3 eulerTo, float seconds);
Tween rotate(SceneObject& object, Vec3 worldEulerTo, float seconds);

/// Shakes around `origin`, calling `setter` with origin + offset; draws from engine::random().
Tween shake(Vec3 origin, const ShakeDef& def, Vec3Setter setter);
/// Shakes a scene object around its local position, rotation or scale as it is at the start.
Tween shakeLocalPosition(SceneObject& object, const ShakeDef& def);
Tween shakeLocalRotation(SceneObject& object, const ShakeDef& def);
Tween shakeLocalScale(SceneObject& object, const ShakeDef& def);

/// An empty sequence, playing.
Sequence sequence();

/// Kills every top-level animation with this id; answers how many.
int kill(std::string_view id, bool complete = false);
/// Kills every top-level animation whose target is `target`; answers how many.
int killTweensOf(const Living& target, bool complete = false);
int killAll(bool complete = false);
/// Top-level animations alive now.
int activeCount();

/// Room for this many tweens and sequences, allocated now; the pool grows (with a logged
/// line) if the game asks for more.
void setCapacity(int tweens, int sequences);

/// Defaults for animations created from now on.
struct Defaults {
  Ease ease = Ease::OUT_QUAD;
  bool autoKill = true;
  bool useScaledTime = false;
};
Defaults& defaults();
/// Speed of every animation (1 by default).
void setTimeScale(float scale);

/// Drops every animation, restores the defaults and unhooks from the App. Tests only.
void resetForTests();

}  // namespace tween
}  // namespace engine
