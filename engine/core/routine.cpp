/*
 * Drives coroutines through one shared state per routine, which holds the coroutine frame, the
 * host and the current wait. start() runs the first step; step() resumes the frame and records
 * what it awaits next, and the two resume passes call step() again once that wait is over. A
 * routine that ends in a step goes through finish(), which frees the frame and steps its waiters.
 * Code that destroys a frame early also clears the handle, because ~RoutineState destroys whatever
 * is left.
 */
#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace engine {

bool RoutineHandle::done() const {
  return !state_ || state_->finished;
}

RoutineState::~RoutineState() {
  if (handle)
    handle.destroy();
}

RoutineRunner::~RoutineRunner() {
  for (auto& state : routines_) {
    // Handles may outlive the runner; the flag makes their done() true and their stop() a no-op.
    state->finished = true;
    if (state->handle)
      state->handle.destroy();
    state->handle = {};
  }
}

RoutineHandle RoutineRunner::start(Component& host, Routine routine) {
  if (!routine.valid() || !host.alive())
    return {};
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.release();
  state->host = Ref<Component>(&host);
  routines_.push_back(state);
  step(state);
  return RoutineHandle(state);
}

void RoutineHandle::stop() const {
  if (!state_ || state_->finished)
    return;
  state_->finished = true;
  // A routine cannot free its own frame while it runs; the runner frees it later.
  if (!state_->running && state_->handle) {
    state_->handle.destroy();
    state_->handle = {};
  }
}

void RoutineRunner::stop(const RoutineHandle& handle) {
  handle.stop();
}

void RoutineRunner::stopAll(const Component& host) {
  for (auto& state : routines_) {
    // Ref compares the stored pointer whether or not the target is alive, so this also matches a
    // host that is already destroyed.
    if (state->host == &host)
      stop(RoutineHandle(state));
  }
}

void RoutineRunner::step(const std::shared_ptr<RoutineState>& state) {
  // The running check keeps a coroutine from being resumed while it is already executing.
  if (state->finished || state->running)
    return;
  if (!state->host.alive()) {
    stop(RoutineHandle(state));
    return;
  }
  if (!state->host->awoken())
    return;  // its scene is still loading: the first step waits for the activation
  state->running = true;
  state->handle.resume();
  state->running = false;
  // The first test catches a routine that stopped itself during resume(): stop() only set the
  // flag, so its frame is freed here, at its next suspension.
  if (state->finished || state->handle.done()) {
    finish(state);
    return;
  }
  auto& promise = state->handle.promise();
  const Time& clock = time();
  state->waitKind = promise.waitKind;
  state->waitFrame = clock.frameCount();
  state->waitRoutine.reset();
  switch (promise.waitKind) {
    case WaitKind::SECONDS:
      state->wakeTime = clock.time() + promise.waitSeconds;
      break;
    case WaitKind::END_OF_FRAME:
      // A wait begun during pass 5 is tagged 6 and skips the rest of that pass; one begun before
      // pass 5 is tagged 5 and resumes in it.
      state->endOfFramePass = endOfFramePasses_ + (inEndOfFramePass_ ? 1 : 0);
      break;
    case WaitKind::ROUTINE:
      state->waitRoutine = std::move(promise.waitRoutine);
      // If the other routine has already ended, nobody will call this one back; ready() then lets
      // it go on in the next frame.
      if (state->waitRoutine && !state->waitRoutine->finished) {
        state->waitRoutine->waiters.push_back(state);
      }
      break;
    case WaitKind::NEXT_FRAME:
      break;
  }
  promise.waitRoutine.reset();
}

void RoutineRunner::finish(const std::shared_ptr<RoutineState>& state) {
  state->finished = true;
  if (state->handle) {
    state->handle.destroy();
    state->handle = {};
  }
  // Waiters resume at once: in the frame, and the phase, in which this routine ends.
  auto waiters = std::move(state->waiters);
  for (auto& weak : waiters) {
    auto waiter = weak.lock();
    // A waiter may have been stopped or moved on to another wait since it registered, so its
    // current wait must still be this routine.
    if (waiter && !waiter->finished && waiter->waitKind == WaitKind::ROUTINE &&
        waiter->waitRoutine == state) {
      step(waiter);
    }
  }
}

bool RoutineRunner::ready(const RoutineState& state) const {
  const Time& clock = time();
  // Holds a wait for at least one frame: a 0 s wait begun in frame 10 fails here in frame 10 and
  // passes in frame 11.
  if (clock.frameCount() <= state.waitFrame)
    return false;
  switch (state.waitKind) {
    case WaitKind::NEXT_FRAME:
      return true;
    case WaitKind::SECONDS:
      return clock.time() >= state.wakeTime;
    case WaitKind::ROUTINE:
      // This also releases waiters of a routine stopped from outside, since stop() sets the flag
      // without calling finish().
      return !state.waitRoutine || state.waitRoutine->finished;
    case WaitKind::END_OF_FRAME:
      return false;
  }
  return false;
}

void RoutineRunner::resumeFrameWaits() {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The shared_ptr is copied because a step may start routines and reallocate the vector.
    // Routines added that way lie beyond n and are not visited in this pass.
    const std::shared_ptr<RoutineState> state = routines_[i];
    if (state->finished)
      continue;
    if (!state->host.alive()) {
      stop(RoutineHandle(state));
    } else if (ready(*state)) {
      step(state);
    }
  }
  compact();
}

void RoutineRunner::resumeEndOfFrameWaits() {
  const std::int64_t pass = endOfFramePasses_;
  inEndOfFramePass_ = true;
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::shared_ptr<RoutineState> state = routines_[i];
    if (state->finished || state->waitKind != WaitKind::END_OF_FRAME)
      continue;
    if (!state->host.alive()) {
      stop(RoutineHandle(state));
    } else if (state->endOfFramePass <= pass) {
      step(state);
    }
  }
  inEndOfFramePass_ = false;
  ++endOfFramePasses_;
  compact();
}

void RoutineRunner::compact() {
  for (auto& state : routines_) {
    // A handle kept elsewhere can hold the state after it leaves the list, so the frame is freed
    // here rather than left to ~RoutineState.
    if (state->finished && state->handle && !state->running) {
      state->handle.destroy();
      state->handle = {};
    }
  }
  std::erase_if(routines_, [](const auto& s) { return s->finished && !s->running; });
}

std::size_t RoutineRunner::count() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                [](const auto& s) { return !s->finished; }));
}

}  // namespace engine
