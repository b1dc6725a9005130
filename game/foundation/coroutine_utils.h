// CoroutineUtils: closures run a little later (after a delay, or at the end of the frame),
// bound to the current scene's SingletonSceneObject host. With no host they are dropped.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/routine.h"

namespace engine {
class SceneObject;
}

namespace game {

class CoroutineUtils {
 public:
  /// Runs `closure` in the routine phase of the first frame whose clock is at least `delay`
  /// seconds (scaled) past this call; never inside the call. Dropped silently with no host,
  /// and never run when the host's scene is unloaded first.
  static void AsyncAfter(double delay, std::function<void()> closure);
  /// Runs `closure` at the end of the current frame, after drawing.
  static void Async(std::function<void()> closure);
  /// Starts `routine` on the host; nothing with no host.
  static void StartCoroutine(engine::Routine routine);
  /// Destroys `object` 0.5 s from now; needs no host.
  static void DelayDestroy(engine::SceneObject& object);

  /// A routine (not started) that runs `routines` on the host one after the other.
  static engine::Routine Chain(std::vector<engine::Routine> routines);
  /// A routine that waits `delay` seconds, then runs `action`.
  static engine::Routine DelaySeconds(std::function<void()> action, double delay);
  static engine::Routine WaitForSeconds(double time);
  static engine::Routine WaitForEndOfFrame();
  /// A routine whose first step runs `action`, then waits one frame.
  static engine::Routine Do(std::function<void()> action);
};

/// Animation helpers shared by the visual classes.
class TweenUtils {
 public:
  /// Has no effect: animations running on the object go on.
  static void removeAllActions(engine::SceneObject& forObject);
};

}  // namespace game
