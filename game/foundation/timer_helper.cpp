/*
 * Drives the timer manager from the frame loop through one scene component, which instance() looks
 * up or creates when first needed.
 */
#include "game/foundation/timer_helper.h"

#include "engine/core/app.h"
#include "game/foundation/timer.h"

namespace game {

engine::Ref<TimerHelper> TimerHelper::_instance;

TimerHelper& TimerHelper::instance() {
  // Tested on every call, so a reference that is no longer alive leads to a new lookup, not a
  // dereference.
  if (!_instance.alive()) {
    const auto found = engine::app().scenes().findObjectsOfType<TimerHelper>();
    _instance = found.empty()
                    ? engine::Ref<TimerHelper>(
                          &engine::SceneObject::create("TimerHelper").addComponent<TimerHelper>())
                    : engine::Ref<TimerHelper>(found.front());
  }
  return *_instance;
}

void TimerHelper::update() {
  const engine::Time& clock = engine::time();
  // Unscaled delta goes first, scaled second.
  Timer::TimerManager::UpdateAllTimers(clock.unscaledDeltaTime(), clock.deltaTime());
  if (UpdateViewer) {
    viewer.FreeTimers = static_cast<int>(Timer::TimerManager::freeCount());
    viewer.WorkingTimers = static_cast<int>(Timer::TimerManager::workingCount());
    viewer.AllTimers = viewer.FreeTimers + viewer.WorkingTimers;
  }
}

}  // namespace game
