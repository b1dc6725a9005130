// Component: behaviour attached to a scene object, called by the App in the order of
// DESIGN.md's frame. Override the hooks you need; they all default to nothing.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;

class Component : public Living {
 public:
  Component() = default;
  ~Component() override = default;

  /// The object this component is attached to; valid for the component's whole life.
  SceneObject& object() const { return *object_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  /// Enabled and on an object active in its hierarchy: the App calls its hooks.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  /// awake() has run. A component added to a scene that loads in the background wakes when
  /// that scene is activated; elsewhere, as it is added.
  bool awoken() const { return awoken_; }

  /// Starts a routine hosted by this component; its first step runs inside this call (for a
  /// component that has not woken yet, in the first frame after it wakes).
  /// All routines of a host stop silently when its object is destroyed.
  RoutineHandle startRoutine(Routine routine);
  /// handle.stop().
  void stopRoutine(const RoutineHandle& handle);
  void stopAllRoutines();

 protected:
  /// Right after the component is added (the object's other components may not exist yet),
  /// or, in a scene loaded in the background, when that scene is activated.
  virtual void awake() {}
  /// Once, before the first fixed step or update after the component was added.
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  /// When the object is freed at the end of the frame in which it was destroyed (only for a
  /// component that has woken).
  virtual void onDestroy() {}
  /// The application lost (true) or regained (false) the focus.
  virtual void onApplicationPause(bool /*paused*/) {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class App;
  void markDestroyed() { markDead(); }
  void wake() {
    awoken_ = true;
    awake();
  }

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
};

}  // namespace engine
