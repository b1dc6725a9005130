/*
 * Drives the game one frame at a time. step() first moves the clocks, then lets the backend fill
 * the input, and the later stages build on both: new components start, fixed steps and updates
 * run, then routines, tweens, late updates and drawing. Passes over components take the persistent
 * scene before the active one. Modules join in through stage callbacks, and the scene manager
 * closes the frame. One App exists at a time, reached through current_.
 */
#include "engine/core/app.h"

#include <algorithm>
#include <cassert>

namespace engine {

App* App::current_ = nullptr;

App& app() {
  assert(App::current() && "no engine::App exists");
  return *App::current();
}

Time& time() {
  return app().time();
}
Input& input() {
  return app().input();
}
ObjectTemplates& templates() {
  return app().templates();
}
SceneObject* instantiate(std::string_view path, SceneObject* parent) {
  return templates().instantiate(path, parent);
}

// Without an App to install the clock, falls back to the summed frame time, which stands still
// within a frame.
double Time::realtimeSinceStartup() const {
  return realtime_ ? realtime_(realtimeOwner_) : unscaledTime_;
}

App::App(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
  assert(!current_ && "only one engine::App at a time");
  current_ = this;
  startRealtime_ = backend_->now();
  lastRealtime_ = startRealtime_;
  time_.realtimeOwner_ = this;
  time_.realtime_ = [](const void* owner) {
    const auto* self = static_cast<const App*>(owner);
    return self->backend_->now() - self->startRealtime_;
  };
}

App::~App() {
  // Scenes go first: their components' destructors may still reach the App.
  scenes_.active_->destroyAll();
  scenes_.persistent_->destroyAll();
  // Cleared last so that app() still works while the scenes are torn down.
  current_ = nullptr;
}

void App::step() {
  // Kept before advanceClocks() overwrites it: the fixed steps divide the real interval between
  // the two readings.
  const double previousRealtime = lastRealtime_;
  advanceClocks();
  pollInput();
  startComponents();
  runFixedSteps(previousRealtime, lastRealtime_);
  forEachComponent([](Component& c) { c.update(); });
  runStage(Stage::AFTER_UPDATE);
  routines_.resumeFrameWaits();
  runStage(Stage::TWEENS);
  forEachComponent([](Component& c) { c.lateUpdate(); });
  runStage(Stage::LATE_UPDATE);
  runStage(Stage::RENDER);
  backend_->present();
  routines_.resumeEndOfFrameWaits();
  runStage(Stage::END_OF_FRAME);
  scenes_.endOfFrame(time_.time());
}

void App::advanceClocks() {
  const double realtime = backend_->beginFrame();
  // Sums stay in double: float steps of 0.02 s add up to just under 0.1 after five frames,
  // and a 0.1 s wait would end a frame late.
  const double unscaled =
      std::clamp(realtime - lastRealtime_, 0.0, static_cast<double>(Time::MAXIMUM_DELTA_TIME));
  const double scaled = unscaled * time_.timeScale_;
  // Takes the true reading, not the clamped one, so time lost to a long stall is dropped instead
  // of caught up over later frames.
  lastRealtime_ = realtime;
  time_.unscaledDeltaTime_ = static_cast<float>(unscaled);
  time_.deltaTime_ = static_cast<float>(scaled);
  time_.exactDeltaTime_ = scaled;
  time_.unscaledTime_ += unscaled;
  time_.time_ += scaled;
  ++time_.frameCount_;
}

void App::pollInput() {
  input_.beginFrame();
  backend_->pollInput(input_);
  if (auto paused = backend_->takePauseChange())
    setApplicationPaused(*paused);
  runStage(Stage::AFTER_INPUT);
}

void App::startComponents() {
  // Components added by another's start() are started in the same pass.
  for (Scene* scene : {scenes_.persistent_.get(), scenes_.active_.get()}) {
    // Indexed, not iterated, because a start() that adds components may move the vector's storage.
    for (std::size_t i = 0; i < scene->components_.size(); ++i) {
      Component* c = scene->components_[i];
      if (c->started_ || !c->alive() || !c->isActiveAndEnabled())
        continue;
      c->started_ = true;
      c->start();
    }
  }
}

void App::runFixedSteps(double previousRealtime, double realtime) {
  fixedAccumulator_ += time_.exactDeltaTime_;
  const double fixed = time_.fixedDeltaTime_;
  // With steps of 0.02 s, a 0.05 s frame starting from an empty accumulator runs two and carries
  // 0.01 s over. The tiny addition lets a sum that rounding left just below a whole step still
  // count; the max() below then stops the remainder from going negative.
  const int steps = static_cast<int>((fixedAccumulator_ + 1e-9) / fixed);
  time_.inFixedStep_ = true;
  for (int k = 1; k <= steps; ++k) {
    // Each step takes the samples that arrived in its share of the frame's real interval.
    const double boundary = previousRealtime + (realtime - previousRealtime) * k / steps;
    // The last step takes whatever is still queued; in a frame without steps the samples wait for
    // a later one.
    input_.beginFixedStep(boundary, k == steps);
    forEachComponent([](Component& c) { c.fixedUpdate(); });
    input_.endFixedStep();
  }
  time_.inFixedStep_ = false;
  fixedAccumulator_ = std::max(0.0, fixedAccumulator_ - steps * fixed);
}

template <class Hook>
void App::forEachComponent(Hook hook) {
  // Components added during the pass wait for their start() in the next frame.
  for (Scene* scene : {scenes_.persistent_.get(), scenes_.active_.get()}) {
    const std::size_t n = scene->components_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = scene->components_[i];
      if (c->started_ && c->alive() && c->isActiveAndEnabled())
        hook(*c);
    }
  }
}

void App::setApplicationPaused(bool paused) {
  for (Scene* scene : {scenes_.persistent_.get(), scenes_.active_.get()}) {
    const std::size_t n = scene->components_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = scene->components_[i];
      // Disabled and not yet started components are told too, unlike in forEachComponent().
      if (c->alive())
        c->onApplicationPause(paused);
    }
  }
}

int App::addStageCallback(Stage stage, std::function<void()> callback) {
  const int id = nextCallbackId_++;
  stageCallbacks_.push_back(
      {id, stage, std::make_shared<std::function<void()>>(std::move(callback))});
  return id;
}

void App::removeStageCallback(int id) {
  for (auto& cb : stageCallbacks_) {
    // Only clears the entry: erasing here would shift the indices of a runStage() loop that is
    // calling us.
    if (cb.id == id)
      cb.callback = nullptr;
  }
}

void App::runStage(Stage stage) {
  // Callbacks may add or remove callbacks; removed ones are cleared, then dropped here.
  const std::size_t n = stageCallbacks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (stageCallbacks_[i].stage == stage && stageCallbacks_[i].callback) {
      // This copy of the pointer keeps the function alive if it removes itself or an added
      // callback moves the vector.
      const auto callback = stageCallbacks_[i].callback;
      (*callback)();
    }
  }
  std::erase_if(stageCallbacks_, [](const StageCallback& cb) { return !cb.callback; });
}

void App::run() {
  while (!quitting())
    step();
}

void App::runFrames(int frames) {
  for (int i = 0; i < frames; ++i)
    step();
}

bool App::runUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    step();
    if (condition())
      return true;
  }
  return false;
}

}  // namespace engine
