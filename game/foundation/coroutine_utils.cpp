/*
 * Runs closures later by building a wait link and an action link and passing both to Chain, which
 * itself runs on the host. Chain starts each link on the host and awaits its handle before going
 * on, so the order in the vector is the order of execution.
 */
#include "game/foundation/coroutine_utils.h"

#include "engine/core/scene_object.h"
#include "game/foundation/singleton_scene_object.h"

namespace game {

void CoroutineUtils::AsyncAfter(double delay, std::function<void()> closure) {
  if (!SingletonSceneObject::instance())
    return;
  std::vector<engine::Routine> links;
  links.push_back(WaitForSeconds(delay));
  links.push_back(Do(std::move(closure)));
  StartCoroutine(Chain(std::move(links)));
}

void CoroutineUtils::Async(std::function<void()> closure) {
  if (!SingletonSceneObject::instance())
    return;
  std::vector<engine::Routine> links;
  links.push_back(WaitForEndOfFrame());
  links.push_back(Do(std::move(closure)));
  StartCoroutine(Chain(std::move(links)));
}

void CoroutineUtils::StartCoroutine(engine::Routine routine) {
  if (SingletonSceneObject* host = SingletonSceneObject::instance()) {
    host->startRoutine(std::move(routine));
  }
}

void CoroutineUtils::DelayDestroy(engine::SceneObject& object) {
  object.destroy(0.5);
}

// The vector is taken by value so that it lives in the coroutine frame; a reference would dangle
// once AsyncAfter or Async returned.
engine::Routine CoroutineUtils::Chain(std::vector<engine::Routine> routines) {
  if (!SingletonSceneObject::instance())
    co_await engine::waitForEndOfFrame();
  for (std::size_t n = 0; n < routines.size(); ++n) {
    engine::RoutineHandle link;
    // The host is looked up again for each link, since it may have changed while the previous one
    // was waiting.
    if (SingletonSceneObject* host = SingletonSceneObject::instance()) {
      link = host->startRoutine(std::move(routines[n]));
    }
    co_await link;
  }
}

// Does not start itself or look for a host: the caller has to start the returned routine.
engine::Routine CoroutineUtils::DelaySeconds(std::function<void()> action, double delay) {
  co_await engine::waitForSeconds(delay);
  action();
}

engine::Routine CoroutineUtils::WaitForSeconds(double time) {
  co_await engine::waitForSeconds(time);
}

engine::Routine CoroutineUtils::WaitForEndOfFrame() {
  co_await engine::waitForEndOfFrame();
}

engine::Routine CoroutineUtils::Do(std::function<void()> action) {
  action();
  co_await engine::nextFrame();
}

void TweenUtils::removeAllActions(engine::SceneObject& /*forObject*/) {}

}  // namespace game
