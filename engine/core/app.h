// App: the frame loop of DESIGN.md, the same on every backend. Each step() is one frame:
//   1 poll input   2 start()   3 fixed steps (fixedUpdate), then update()   4 routines
//   5 tweens   6 lateUpdate(), render   7 end-of-frame routines   8 destructions, scene change
// Modules hook into the frame through stage callbacks, so core/ depends on none of them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/input.h"
#include "engine/core/object_templates.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

/// Points in the frame where modules run their own work.
enum class Stage {
  AFTER_INPUT,   ///< stage 1, after the backend's poll (synthesiser, trace playback)
  AFTER_UPDATE,  ///< end of stage 3 (audio)
  TWEENS,        ///< stage 5
  LATE_UPDATE,   ///< stage 6, after lateUpdate() (UI layout)
  RENDER,        ///< stage 6, world cameras then canvases; present follows
  END_OF_FRAME,  ///< stage 7, after the end-of-frame routines
};

class App {
 public:
  /// Becomes the current App (engine::app()) until destroyed. One App at a time.
  explicit App(std::unique_ptr<Backend> backend);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// Runs one frame.
  void step();
  /// Runs frames until quit() or the backend's quit request.
  void run();
  void runFrames(int frames);
  /// Runs frames until `condition` holds after a frame; false if `maxFrames` ran out first.
  bool runUntil(const std::function<bool()>& condition, int maxFrames);
  void quit() { quitRequested_ = true; }
  bool quitting() const { return quitRequested_ || backend_->quitRequested(); }

  /// Calls onApplicationPause(paused) on every live component.
  void setApplicationPaused(bool paused);

  /// Registers a callback run at `stage` every frame; returns an id for removal.
  int addStageCallback(Stage stage, std::function<void()> callback);
  void removeStageCallback(int id);

  Backend& backend() { return *backend_; }
  SceneManager& scenes() { return scenes_; }
  Time& time() { return time_; }
  Input& input() { return input_; }
  RoutineRunner& routines() { return routines_; }
  ObjectTemplates& templates() { return templates_; }

  static App* current() { return current_; }

 private:
  struct StageCallback {
    int id;
    Stage stage;
    std::shared_ptr<std::function<void()>> callback;  // shared: stays valid while it runs
  };

  void advanceClocks();
  void pollInput();
  void startComponents();
  void runFixedSteps(double previousRealtime, double realtime);
  template <class Hook>
  void forEachComponent(Hook hook);
  void runStage(Stage stage);

  static App* current_;
  std::unique_ptr<Backend> backend_;
  Time time_;
  Input input_;
  SceneManager scenes_;
  RoutineRunner routines_;
  ObjectTemplates templates_;
  std::vector<StageCallback> stageCallbacks_;
  int nextCallbackId_ = 1;
  double startRealtime_ = 0;
  double lastRealtime_ = 0;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
};

/// The current App. Only valid while one exists.
App& app();
/// The current App's input.
Input& input();

}  // namespace engine
