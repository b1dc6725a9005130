/*
 * Hands out recycled timers, advances them once per UpdateAllTimers() call and takes them back
 * when they finish or are destroyed. A factory such as Countdown() goes through makeTimer(), which
 * gets a timer and behaviour from the pools, fills in the settings and initializes the behaviour.
 * Timer::Update() passes the chosen time step to that behaviour, then copies its progress into the
 * timer. Released timers become reusable at once, but their working entries stay until the end of
 * the next pass.
 */
#include "game/foundation/timer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/foundation/timer_helper.h"

namespace game {

std::map<std::type_index, std::vector<std::unique_ptr<Timer::TimerBehaviorBase>>>
    Timer::TimerManager::behaviors;
// These three lists hold plain pointers; allTimers owns the timers and keeps them alive while they
// move between the lists.
std::vector<Timer*> Timer::TimerManager::workingTimers;
std::vector<Timer*> Timer::TimerManager::freeTimers;
std::vector<Timer*> Timer::TimerManager::toRemove;
std::vector<std::unique_ptr<Timer>> Timer::TimerManager::allTimers;

// --- Behaviours ------------------------------------------------------------------------------

void Timer::TimerBehaviorBase::clear() {
  ElapsedCycles = 0;
  Completed = false;
  timer = nullptr;
  TotalTimeActive = TimePassed = 0;
  f1 = f2 = f3 = f4 = 0;
  c1 = c2 = c3 = c4 = nullptr;
  paramC1 = paramC2 = nullptr;
  parameters.clear();
  hasParameters = false;
}

// Fires on the first update that goes past exitTime, not on reaching it exactly. Completed then
// makes Timer::Update() return early, so the callback does not repeat until Reset().
void Timer::CountdownBehavior::Update(float deltaTime) {
  TotalTimeActive += deltaTime;
  TimePassed += deltaTime;
  if (TimePassed > exitTime) {
    Completed = true;
    if (c1)
      c1();
  }
}

void Timer::RepeaterBehavior::Initialize() {
  TimePassed = 0;
  Completed = false;
}

void Timer::RepeaterBehavior::Update(float deltaTime) {
  TotalTimeActive += deltaTime;
  TimePassed += deltaTime;
  // A long frame fires the callback once, however many intervals it spans. With an interval of 1
  // and 2.5 seconds accumulated, there is one call and 0.5 is carried over.
  if (TimePassed > f1) {
    if (hasParameters) {
      if (paramC1)
        paramC1(parameters);
    } else if (c1) {
      c1();
    }
    // A zero interval would make the remainder NaN and silence the timer: fire every update.
    TimePassed = f1 > 0 ? std::fmod(TimePassed, f1) : 0;
  }
}

// --- Manager ---------------------------------------------------------------------------------

template <class Behavior>
Timer& Timer::TimerManager::getTimer() {
  Timer* timer;
  if (!freeTimers.empty()) {
    timer = freeTimers.front();
    freeTimers.erase(freeTimers.begin());
  } else {
    allTimers.push_back(std::make_unique<Timer>());
    timer = allTimers.back().get();
  }
  TimerHelper::instance();
  timer->startClean();
  // A timer released since the last pass still has its working entry: keep that one, so the
  // reused timer is not updated twice per frame.
  if (auto pending = std::find(toRemove.begin(), toRemove.end(), timer);
      pending != toRemove.end()) {
    toRemove.erase(pending);
  } else {
    workingTimers.push_back(timer);
  }
  auto& pool = behaviors[typeid(Behavior)];
  std::unique_ptr<TimerBehaviorBase> behavior;
  if (!pool.empty()) {
    behavior = std::move(pool.front());
    pool.erase(pool.begin());
  } else {
    behavior = std::make_unique<Behavior>();
  }
  behavior->timer = timer;
  // Both pointers refer to the one behaviour object, through its two unrelated base classes. They
  // are taken before ownership moves into the timer, because the local pointer is empty
  // afterwards.
  timer->behaviorBase = behavior.get();
  timer->behavior = static_cast<Behavior*>(behavior.get());
  timer->behaviorType_ = typeid(Behavior);
  timer->ownedBehavior_ = std::move(behavior);
  return *timer;
}

void Timer::TimerManager::ReleaseTimer(Timer& timer) {
  // A second release does nothing; otherwise the timer would enter the free list twice and could
  // be handed to two owners.
  if (timer.WasDestroyed)
    return;
  freeTimers.push_back(&timer);
  if (timer.ownedBehavior_) {
    timer.ownedBehavior_->clear();
    behaviors[timer.behaviorType_].push_back(std::move(timer.ownedBehavior_));
  }
  timer.Paused = false;
  timer.behavior = nullptr;
  timer.behaviorBase = nullptr;
  timer.WasDestroyed = true;
  // The working entry is only marked for removal, because a callback may release a timer while
  // UpdateAllTimers() is walking that list.
  toRemove.push_back(&timer);
}

void Timer::TimerManager::UpdateAllTimers(float unscaledDeltaTime, float scaledDeltaTime) {
  // The count is fixed first, so timers appended by callbacks wait for the next pass. Access by
  // index stays valid when such an append reallocates the vector.
  const std::size_t n = workingTimers.size();
  for (std::size_t i = 0; i < n && i < workingTimers.size(); ++i) {
    Timer* timer = workingTimers[i];
    if (timer->WasDestroyed || timer->Paused)
      continue;
    timer->Update(unscaledDeltaTime, scaledDeltaTime);
  }
  for (Timer* timer : toRemove) {
    if (auto it = std::find(workingTimers.begin(), workingTimers.end(), timer);
        it != workingTimers.end()) {
      workingTimers.erase(it);
    }
  }
  toRemove.clear();
}

void Timer::TimerManager::resetForTests() {
  behaviors.clear();
  workingTimers.clear();
  freeTimers.clear();
  toRemove.clear();
  allTimers.clear();
}

// --- Timer -----------------------------------------------------------------------------------

namespace {
template <class Behavior>
Timer& makeTimer(float f1, Timer::Callback c1, Timer::ParamCallback paramC1,
                 std::vector<std::any> parameters, bool hasParameters);
}

Timer& Timer::Countdown(float exitTime, Callback callback) {
  return makeTimer<CountdownBehavior>(exitTime, std::move(callback), nullptr, {}, false);
}

Timer& Timer::Repeater(float interval, Callback callback) {
  return makeTimer<RepeaterBehavior>(interval, std::move(callback), nullptr, {}, false);
}

Timer& Timer::RepeaterParam(float interval, ParamCallback callback,
                            std::vector<std::any> parameters) {
  return makeTimer<RepeaterBehavior>(interval, nullptr, std::move(callback), std::move(parameters),
                                     true);
}

namespace {
template <class Behavior>
Timer& makeTimer(float f1, Timer::Callback c1, Timer::ParamCallback paramC1,
                 std::vector<std::any> parameters, bool hasParameters) {
  Timer& timer = Timer::TimerManager::getTimer<Behavior>();
  Timer::TimerBehaviorBase& b = *timer.behaviorBase;
  b.f1 = f1;
  b.f2 = b.f3 = b.f4 = 0;
  b.c1 = std::move(c1);
  b.c2 = b.c3 = b.c4 = nullptr;
  b.paramC1 = std::move(paramC1);
  b.paramC2 = nullptr;
  b.parameters = std::move(parameters);
  b.hasParameters = hasParameters;
  // Must follow the assignments above: a countdown copies f1 into exitTime here, so an earlier
  // call would miss the new duration.
  timer.behavior->Initialize();
  return timer;
}
}  // namespace

void Timer::KillAll() {
  // The loop walks a copy, so it does not depend on the working list staying unchanged. Entries
  // already released are ignored by ReleaseTimer().
  const std::vector<Timer*> working = TimerManager::workingTimers;
  for (Timer* timer : working)
    timer->Destroy();
}

Timer& Timer::SetIgnoreTimeScale(bool ignore) {
  type = ignore ? TimeDeltaType::TimeScaleIndependent : TimeDeltaType::TimeScaleDependent;
  return *this;
}

Timer& Timer::SetCallbacks(Callback c1, Callback c2, Callback c3, Callback c4) {
  // A released timer has no behaviour, so the call is then ignored. On a live timer all four
  // callbacks are replaced, and omitted ones become empty.
  if (behaviorBase) {
    behaviorBase->c1 = std::move(c1);
    behaviorBase->c2 = std::move(c2);
    behaviorBase->c3 = std::move(c3);
    behaviorBase->c4 = std::move(c4);
  }
  return *this;
}

Timer& Timer::Reset() {
  if (behaviorBase) {
    // Restarts the current interval but leaves TotalTimeActive running. A completed countdown can
    // run again this way if DontDisposeOnComplete kept it from being released.
    behaviorBase->TimePassed = 0;
    behaviorBase->Completed = false;
  }
  return *this;
}

Timer& Timer::Pause() {
  Paused = true;
  return *this;
}

Timer& Timer::Unpause() {
  Paused = false;
  return *this;
}

// A timer from the pool must not carry its previous owner's settings (time-scale mode,
// OnUpdate, keep-on-complete) into its new job: every hand-out starts as a new timer.
void Timer::startClean() {
  Paused = false;
  type = TimeDeltaType::TimeScaleDependent;
  // By default, stopping returns the timer to the pool; Update() calls this when a behaviour
  // completes.
  OnStopped = [](Timer& t) { TimerManager::ReleaseTimer(t); };
  OnUpdate = nullptr;
  WasDestroyed = false;
  DontDisposeOnComplete = false;
  TimePassedTotal = TimePassed = TimeLeft = 0;
  warnedNoCallback_ = false;
}

bool Timer::hasCallback() const {
  // Requires a behaviour; Update() checks for one before calling.
  const TimerBehaviorBase& b = *behaviorBase;
  if (b.hasParameters)
    return b.paramC1 || b.paramC2;
  return b.c1 || b.c2 || b.c3 || b.c4;
}

void Timer::Update(float unscaledDeltaTime, float scaledDeltaTime) {
  if (!behaviorBase || behaviorBase->Completed)
    return;
#ifndef NDEBUG
  // A timer without a callback is a programming slip; development builds say so once.
  if (!hasCallback() && !warnedNoCallback_) {
    warnedNoCallback_ = true;
    engine::log("Timer: updating a timer that has no callback");
  }
#endif
  TimerBehaviorBase* updated = behaviorBase;
  behavior->Update(type == TimeDeltaType::TimeScaleIndependent ? unscaledDeltaTime
                                                               : scaledDeltaTime);
  // The callback may have released this timer (and its behaviour with it).
  if (WasDestroyed || behaviorBase != updated)
    return;
  TimePassedTotal = updated->TotalTimeActive;
  TimePassed = updated->TimePassed;
  // A countdown of 5 that ends at 5.2 leaves about -0.2 here, so the value can drop below zero.
  TimeLeft = updated->f1 - updated->TimePassed;
  if (OnUpdate)
    OnUpdate();
  // The state is checked again because OnUpdate may also have released the timer. Repeaters do not
  // set Completed, so they run on until destroyed.
  if (!WasDestroyed && behaviorBase == updated && updated->Completed && !DontDisposeOnComplete &&
      OnStopped) {
    OnStopped(*this);
  }
}

}  // namespace game
