// JudgeWorld: one song played headless against the move judge, the way the game scene's
// controller drives it: the game screen's layout, a silent clip on a music player with a
// fixed-tempo beat track, a recording GameManager, and per frame the beats the music has passed,
// then the judge's frameStep(). Movements are real acceleration samples fed to the judge.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/rhythm/rhythm_data.h"
#include "engine/rhythm/rhythm_player.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/game_state.h"
#include "game/gameplay/judge/scrolling_game_manager.h"
#include "game/gameplay/scrolling_motion_control_data.h"
#include "game/scenes/game_scene_layout.h"
#include "game/songs/song_data.h"
#include "tests/game/support/game_world.h"

namespace game {

struct RecordingGameManager : GameManager {
  void gameOver() override { ++gameOvers; }
  void levelComplete() override { ++levelCompletes; }
  void finishLineJustReached() override { ++finishLines; }
  void resumeFromGameOver() override { ++resumes; }
  void addDiamond() override { ++diamonds; }
  int gameOvers = 0, levelCompletes = 0, finishLines = 0, resumes = 0, diamonds = 0;
};

/// One chart entry as the tests write it.
struct Entry {
  int beat;
  std::string type;
  bool half = false;
  int part = 0;
  int length = 0;
};

/// A chart of shared entries, as the chart builder makes it, ending with a finish entry at
/// `finishBeat` (none when it is 0 or less).
ScrollingMotionControlData makeChart(const std::vector<Entry>& entries, int finishBeat);

struct JudgeWorldDef {
  float bpm = 100;
  std::string songId = "TestSong";
  int gameStartBeatNumber = 12;
  double clipSeconds = 120;
  double deviceRate = 1;  ///< the sound device's clock against the App's
};

class JudgeWorld {
 public:
  explicit JudgeWorld(const JudgeWorldDef& def = {});
  ~JudgeWorld();

  /// Starts the music and sets the judge up with `chart` (kept: the tests look at it after).
  void start(ScrollingMotionControlData chart);
  /// One frame: the App steps, passed beats reach the judge, then its frameStep().
  void frame();
  /// Frames until the judged audio time reaches `audioTime` seconds (at most a minute more).
  void runUntil(double audioTime);
  void runSeconds(double seconds);
  /// The time of beat `beat` on the fixed-tempo track, seconds.
  double beatTime(int beat) const;
  /// The movement `type` ("poum", "tchic", "left", "right", "up") as two samples: still, then
  /// a push past the threshold; `inverted` pushes the other way first.
  void move(const std::string& type, bool inverted = false);

  GameWorld world;
  GameSceneLayout layout;
  JudgeWorldDef def;
  engine::rhythm::RhythmPlayer* player = nullptr;
  engine::rhythm::RhythmDataPtr rhythm;
  RecordingGameManager manager;
  GameState gameState;
  SongData song;
  ScrollingMotionControlData chart;
  std::unique_ptr<ScrollingGameManager> judge;
  int beatsDelivered = 0;
};

/// `g` in the direction of movement `type`, in the device axes.
engine::Vec3 pushFor(const std::string& type, float g);

}  // namespace game
