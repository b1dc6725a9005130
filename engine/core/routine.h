// Routines: C++20 coroutines hosted by a component and resumed by the App once per frame,
// after all updates. Inside a routine, co_await one of the waits below:
//   co_await engine::waitForSeconds(0.5);   // seconds of the scaled frame clock
//   co_await engine::waitForEndOfFrame();   // after the frame is drawn
//   co_await engine::nextFrame();           // one frame (also: co_yield anything)
//   co_await otherHandle;                   // until another routine has ended
// A wait that starts in frame N ends at the earliest in frame N+1 (a wait of 0 s included),
// with two exceptions: end of frame ends at the end of the frame in which it started, and a
// routine waiting on another resumes the moment that one ends (if it had already ended, in
// the next frame).
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
struct RoutineState;

enum class WaitKind { NEXT_FRAME, SECONDS, END_OF_FRAME, ROUTINE };

struct WaitForSeconds {
  double seconds = 0;
};
struct WaitForEndOfFrame {};
struct NextFrame {};

inline WaitForSeconds waitForSeconds(double seconds) {
  return {seconds};
}
inline WaitForEndOfFrame waitForEndOfFrame() {
  return {};
}
inline NextFrame nextFrame() {
  return {};
}

/// A handle to a started routine. Empty handles count as ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
  /// True once the routine has run to its end or was stopped.
  bool done() const;
  /// Stops the routine silently: its remaining steps never run, and routines waiting on it
  /// resume as they would at its end. From inside the routine itself it ends at its next wait.
  /// Does nothing on an empty or ended handle.
  void stop() const;
  const std::shared_ptr<RoutineState>& state() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

/// The coroutine type. A Routine does nothing until a component starts it.
class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind waitKind = WaitKind::NEXT_FRAME;
    double waitSeconds = 0;
    std::shared_ptr<RoutineState> waitRoutine;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    coro::suspend_always await_transform(WaitForSeconds w) {
      waitKind = WaitKind::SECONDS;
      waitSeconds = w.seconds;
      return {};
    }
    coro::suspend_always await_transform(WaitForEndOfFrame) {
      waitKind = WaitKind::END_OF_FRAME;
      return {};
    }
    coro::suspend_always await_transform(NextFrame) {
      waitKind = WaitKind::NEXT_FRAME;
      return {};
    }
    coro::suspend_always await_transform(const RoutineHandle& other) {
      waitKind = WaitKind::ROUTINE;
      waitRoutine = other.state();
      return {};
    }
    template <class T>
    coro::suspend_always yield_value(T&&) {
      waitKind = WaitKind::NEXT_FRAME;
      return {};
    }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  /// Hands the coroutine over to the runner, which then owns it.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void reset() {
    if (handle_)
      handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// The state of one started routine, shared by the runner and its handles.
struct RoutineState {
  Routine::Handle handle;
  Ref<Component> host;
  WaitKind waitKind = WaitKind::NEXT_FRAME;
  std::int64_t waitFrame = 0;
  double wakeTime = 0;
  std::int64_t endOfFramePass = 0;
  std::shared_ptr<RoutineState> waitRoutine;
  std::vector<std::weak_ptr<RoutineState>> waiters;
  bool finished = false;
  bool running = false;

  ~RoutineState();
};

/// Runs every started routine. Owned by the App; components reach it through startRoutine().
class RoutineRunner {
 public:
  RoutineRunner() = default;
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  /// Runs the routine's first step now; it then resumes as its waits end. A host that has not
  /// woken yet (its scene is loading in the background) runs it from the first frame after.
  RoutineHandle start(Component& host, Routine routine);
  /// handle.stop().
  void stop(const RoutineHandle& handle);
  void stopAll(const Component& host);
  /// Stage 4 of the frame: resumes every routine whose wait (other than end of frame) is over.
  void resumeFrameWaits();
  /// Stage 7: resumes the routines that waited for the end of this frame.
  void resumeEndOfFrameWaits();
  /// Routines started and not yet ended.
  std::size_t count() const;

 private:
  void step(const std::shared_ptr<RoutineState>& state);
  void finish(const std::shared_ptr<RoutineState>& state);
  bool ready(const RoutineState& state) const;
  void compact();

  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::int64_t endOfFramePasses_ = 0;
  bool inEndOfFramePass_ = false;
};

}  // namespace engine
