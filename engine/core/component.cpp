/*
 * Answers whether the App should call a component's hooks, and passes routines on to the current
 * App's runner with the component as their host.
 */
#include "engine/core/component.h"

#include "engine/core/app.h"
#include "engine/core/scene_object.h"

namespace engine {

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
  return app().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) {
  handle.stop();
}

void Component::stopAllRoutines() {
  app().routines().stopAll(*this);
}

}  // namespace engine
