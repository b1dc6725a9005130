// RunWorld: one practice run played headless, the way the tutorial scene drives it: the game
// screen's layout, the tutorial's 64-beat track at 100 beats per minute, a recording delegate,
// and per frame the beats the clock has passed, then update(). The clock is the test's own, so
// a movement can be made at an exact time; movements are real acceleration samples.
#pragma once

#include <memory>
#include <string>

#include "engine/rhythm/rhythm_data.h"
#include "game/gameplay/tutorial_delegate.h"
#include "game/scenes/game_scene_layout.h"
#include "game/tutorial/tutorial_game_manager.h"
#include "tests/game/support/game_world.h"

namespace game {

struct RecordingTutorialDelegate : TutorialDelegate {
  void tutorialComplete() override { completions.push_back(*clock); }
  const double* clock = nullptr;
  std::vector<double> completions;  ///< the run's clock at each call
};

class RunWorld {
 public:
  static constexpr double BEAT = 0.6;
  static constexpr int FIRST_TARGET_BEAT = 11;

  explicit RunWorld(const std::string& tutorialId);
  ~RunWorld();

  /// One frame ending at `time` seconds of tutorial time (at least the previous one).
  void frame(double time);
  /// Frames of 1/60 s, the last one ending exactly at `time`.
  void runUntil(double time);
  /// The earliest target not yet hit or missed, running on until the scheduler has made one
  /// (at most 30 s); null if none came.
  const ScrollingNode* nextTarget();
  /// The movement `type` as two samples: still, then a push past the threshold.
  void move(const std::string& type);
  /// The judgement word shown last, "" when none.
  std::string lastWord() const;

  GameWorld world;
  GameSceneLayout layout;
  engine::rhythm::RhythmData rhythm{"Tutorial"};
  RecordingTutorialDelegate delegate;
  std::unique_ptr<TutorialGameManager> run;
  double now = 0;
  int beats = 0;
};

}  // namespace game
