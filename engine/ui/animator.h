// Animator: plays the clips of an AnimatorController on its object and the object's children.
// A trigger starts its clip at the animator's next update; the default clip starts with the
// animator; a clip's events call the listeners added under their function names ("at the end
// of the fade, call onFadeComplete()"). Runs on scaled time unless told otherwise.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/animation_clip.h"

namespace engine::ui {

class Animator : public Component {
 public:
  void setController(std::shared_ptr<const AnimatorController> controller);
  /// Loads the controller asset at `path`; false (logged) when missing or broken, and the
  /// animator then keeps its previous controller.
  bool loadController(std::string_view path);
  const AnimatorController* controller() const { return controller_.get(); }

  /// Starts the trigger's clip at the next update. Unknown triggers are kept until a
  /// controller that knows them is set, or resetTrigger.
  void setTrigger(std::string_view trigger);
  void resetTrigger(std::string_view trigger);
  /// Starts a clip now, from its beginning; false when the controller has no such clip.
  bool play(std::string_view clip);

  /// Calls `listener` for every event of a clip whose function is `function`.
  void addEventListener(std::string function, std::function<void()> listener);

  /// The clip playing ("" when none) and its time in seconds.
  const std::string& currentClip() const { return current_; }
  float clipTime() const { return time_; }
  /// A clip is under way (a finished clip that does not loop is held at its end).
  bool playing() const;

  bool useUnscaledTime = false;

  /// Moves the animation by `seconds`: triggers first, then time, events and properties.
  void advance(float seconds);

 protected:
  void start() override;
  void update() override;

 private:
  void consumeTriggers();
  void fireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
  void apply(const AnimationClip& clip, float time);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<std::string> pendingTriggers_;
  std::multimap<std::string, std::function<void()>, std::less<>> listeners_;
  std::string current_;
  float time_ = 0;
  bool fresh_ = false;  // the clip has not advanced yet: its events at 0 are still due
  int generation_ = 0;  // counts clip starts, so an event that starts another clip ends the old
};

}  // namespace engine::ui
