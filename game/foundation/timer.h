// Timer: pooled countdown and repeating timers, driven every frame by the TimerHelper
// component that the service creates on demand. Timers and behaviours are recycled, not freed.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace game {

class Timer {
 public:
  using Callback = std::function<void()>;
  using ParamCallback = std::function<void(const std::vector<std::any>&)>;

  enum class TimeDeltaType { TimeScaleDependent = 0, TimeScaleIndependent = 1 };

  class ITimerBehavior {
   public:
    virtual ~ITimerBehavior() = default;
    virtual void Initialize() = 0;
    virtual void Update(float deltaTime) = 0;
  };

  class TimerBehaviorBase {
   public:
    virtual ~TimerBehaviorBase() = default;
    float MainInterval() const { return f1; }
    /// Back to the state of a fresh behaviour, for the pool.
    void clear();

    bool Completed = false;
    Timer* timer = nullptr;
    float TotalTimeActive = 0;
    float TimePassed = 0;
    float f1 = 0, f2 = 0, f3 = 0, f4 = 0;
    Callback c1, c2, c3, c4;
    ParamCallback paramC1, paramC2;
    std::vector<std::any> parameters;
    bool hasParameters = false;
    int ElapsedCycles = 0;
  };

  class CountdownBehavior : public TimerBehaviorBase, public ITimerBehavior {
   public:
    void Initialize() override { exitTime = f1; }
    void Update(float deltaTime) override;
    float exitTime = 0;
  };

  class RepeaterBehavior : public TimerBehaviorBase, public ITimerBehavior {
   public:
    void Initialize() override;
    void Update(float deltaTime) override;
  };

  class TimerManager {
   public:
    static void UpdateAllTimers(float unscaledDeltaTime, float scaledDeltaTime);
    static void ReleaseTimer(Timer& timer);
    static std::size_t freeCount() { return freeTimers.size(); }
    static std::size_t workingCount() { return workingTimers.size(); }
    /// Drops every timer and pool; tests only.
    static void resetForTests();
    /// A free (or new) timer, registered as working, with a behaviour of the given type.
    template <class Behavior>
    static Timer& getTimer();

   private:
    friend class Timer;

    static std::map<std::type_index, std::vector<std::unique_ptr<TimerBehaviorBase>>> behaviors;
    static std::vector<Timer*> workingTimers;
    static std::vector<Timer*> freeTimers;
    static std::vector<Timer*> toRemove;
    static std::vector<std::unique_ptr<Timer>> allTimers;
  };

  /// Calls `callback` once, after more than `exitTime` seconds.
  static Timer& Countdown(float exitTime, Callback callback);
  /// Calls `callback` every time more than `interval` seconds have accumulated.
  static Timer& Repeater(float interval, Callback callback);
  static Timer& RepeaterParam(float interval, ParamCallback callback,
                              std::vector<std::any> parameters);
  /// Destroy() on every working timer.
  static void KillAll();

  Timer& SetIgnoreTimeScale(bool ignore);
  Timer& SetCallbacks(Callback c1, Callback c2 = {}, Callback c3 = {}, Callback c4 = {});
  Timer& Reset();
  Timer& Pause();
  Timer& Unpause();
  void Destroy() { TimerManager::ReleaseTimer(*this); }
  void Update(float unscaledDeltaTime, float scaledDeltaTime);

  float MainInterval() const { return behaviorBase ? behaviorBase->MainInterval() : 0; }
  int ElapsedCycles() const { return behaviorBase ? behaviorBase->ElapsedCycles : 0; }

  bool Paused = false;
  ITimerBehavior* behavior = nullptr;
  TimerBehaviorBase* behaviorBase = nullptr;
  TimeDeltaType type = TimeDeltaType::TimeScaleDependent;
  std::function<void(Timer&)> OnStopped;
  Callback OnUpdate;
  bool WasDestroyed = false;
  bool DontDisposeOnComplete = false;
  float TimePassedTotal = 0;
  float TimePassed = 0;
  float TimeLeft = 0;

 private:
  /// Back to the settings of a new timer, for each hand-out.
  void startClean();
  bool hasCallback() const;
  std::unique_ptr<TimerBehaviorBase> ownedBehavior_;
  std::type_index behaviorType_ = typeid(void);
  bool warnedNoCallback_ = false;
};

}  // namespace game
