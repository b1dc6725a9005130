// TimerHelper: the scene component that drives Timer every frame. Created on demand.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class TimerHelper : public engine::Component {
 public:
  struct Viewer {
    int FreeTimers = 0;
    int WorkingTimers = 0;
    int AllTimers = 0;
  };

  /// The scene's TimerHelper: the known one, else one found among the scene's components,
  /// else a new object "TimerHelper" carrying it.
  static TimerHelper& instance();

  bool UpdateViewer = false;
  Viewer viewer;

 protected:
  void update() override;

 private:
  static engine::Ref<TimerHelper> _instance;
};

}  // namespace game
