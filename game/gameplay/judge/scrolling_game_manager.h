// ScrollingGameManager: the move judge of one song. It owns the scheduler and the audio clock it
// runs on, feeds every acceleration sample to the detectors of the open windows, and reacts to
// what they and the scheduler report: a movement made in its window scores its timing into the
// running accuracy, a window that closes without it costs a heart (all of them for an upward
// move), an inverted movement is forgiven once (twice in the short songs). It lays out the
// lead-in and the 4-3-2-1 countdown, runs the long-run effect of upward moves, and hands game
// over and level complete to the controller through GameManager. A plain object, driven by the
// controller: frameStep() every frame, accelerometerUpdate() per sample, beatUpdate() per beat.
// Start at setup() and frameStep(); the reactions to movements and misses are in
// scrolling_game_moves.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/rhythm/rhythm_data.h"
#include "engine/rhythm/rhythm_player.h"
#include "engine/ui/circular_progress_bar.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/game_state.h"
#include "game/gameplay/judge/audio_clock.h"
#include "game/gameplay/judge/heart_in_game_display.h"
#include "game/gameplay/judge/motion_control_results.h"
#include "game/gameplay/judge/scrolling_ui_manager.h"
#include "game/gameplay/motion_delegates.h"
#include "game/gameplay/scrolling_motion_control_data.h"
#include "game/gameplay/scrolling_ui_delegate.h"
#include "game/songs/song_data.h"
#include "game/visual/game_scene.h"
#include "game/visual/main_camera.h"
#include "game/visual/scrolling_ftl_effect.h"

namespace game {

class ScrollingGameManager : public engine::Living,
                             public ScrollingUIDelegate,
                             public FrontMotionDelegate,
                             public BackMotionDelegate,
                             public LeftMotionDelegate,
                             public RightMotionDelegate,
                             public UpMotionDelegate {
 public:
  /// The scheduler is made under `mainCamera`'s object (or without a parent when there is no
  /// camera). `manager` (not owned, may be null) must outlive the judge. The game state is
  /// read at each beat and by the auto-play aid, never kept.
  ScrollingGameManager(engine::Ref<GameScene> currentScene, engine::Ref<MainCamera> mainCamera,
                       GameManager* manager, GameState* gameState);
  ~ScrollingGameManager() override;
  ScrollingGameManager(const ScrollingGameManager&) = delete;
  ScrollingGameManager& operator=(const ScrollingGameManager&) = delete;

  /// Prepares the game when the music starts: settings and latency, a deep copy of `chart` as
  /// the working chart and another as the record for a continue (so `chart` itself is never
  /// written), the scheduler, the lead-in lines and the countdown. `currentBPM` in beats per
  /// minute; 0 or less keeps the beat length.
  void setup(const SongData& data, const ScrollingMotionControlData& chart, float currentBPM);
  /// Every frame: the background scroll, the audio clock, then the scheduler.
  void frameStep();
  /// One user-acceleration sample (g, gravity removed) for the detectors of the open windows.
  void accelerometerUpdate(engine::Vec3 userAccel);
  /// A beat event: `currentBeat` is its index; tempo and beat length come from `gameState`.
  void beatUpdate(int32_t currentBeat, const GameState& gameState);
  /// Rebuilds the track from the last failed beat after game over, adds three hearts, and
  /// returns that beat: the controller restarts the music nine beats before it.
  int32_t resumeFromGameOver();
  /// Development aid: makes the movement of the row whose window holds the audio time.
  void fakeMotionControl(const GameState& gameState);
  /// Beats between the entry judged by `detector` and the next entry; 2 when either is missing.
  int32_t numberOfBeatsUntilNextMotionControlAfterDetector(const MotionDetector& detector) const;
  /// True when `entry` equals the chart's last movement (the entry before the finish).
  bool isLastMotionControl(const MotionControl* entry) const;
  void setPerfectMotionControlResult();
  void setGoodMotionControlResult();
  void setBadMotionControlResult();
  void setInvertedMotionControlResult();
  void handlePeakDetection(float /*peakAccelValue*/) {}

  // ScrollingUIDelegate.
  void scrollingNodeWindowStart(ScrollingNode& /*node*/) override {}
  void scrollingNodeCompleted(ScrollingNode& node, float timestamp) override;
  void scrollingNodeMissed(ScrollingNode& node, MotionDetector& detector) override;
  void levelIsComplete() override;
  void addDiamond() override;
  UpMotionDelegate* getUpMotionDelegate() override { return this; }
  FrontMotionDelegate* getFrontMotionDelegate() override { return this; }
  BackMotionDelegate* getBackMotionDelegate() override { return this; }
  LeftMotionDelegate* getLeftMotionDelegate() override { return this; }
  RightMotionDelegate* getRightMotionDelegate() override { return this; }

  // The detectors' reports.
  void frontMotionTriggered(MotionDetector& detector, float value) override;
  void frontMotionInverted(MotionDetector& detector, float value) override;
  void frontMotionPeakDetected(MotionDetector& /*detector*/, float /*value*/) override {}
  void backMotionTriggered(MotionDetector& detector, float value) override;
  void backMotionInverted(MotionDetector& detector, float value) override;
  void backMotionPeakDetected(MotionDetector& /*detector*/, float /*value*/) override {}
  void leftMotionTriggered(MotionDetector& detector, float value) override;
  void leftMotionInverted(MotionDetector& detector, float value) override;
  void leftMotionPeakDetected(MotionDetector& /*detector*/, float /*value*/) override {}
  void rightMotionTriggered(MotionDetector& detector, float value) override;
  void rightMotionInverted(MotionDetector& detector, float value) override;
  void rightMotionPeakDetected(MotionDetector& /*detector*/, float /*value*/) override {}
  void upMotionTriggered(MotionDetector& detector, float value) override;
  void upMotionPeakDetected(MotionDetector& /*detector*/, float /*value*/) override {}

  SongData data;
  float currentAudioTime = 0;  ///< seconds: the judged time, song position minus latency
  bool shouldQueryAudioTime = true;
  bool overrideAudioTime = false;
  float overrideAudioTimeValue = 0;  ///< seconds
  bool isSetup = false;
  engine::Ref<MainCamera> mainCamera;
  GameManager* manager = nullptr;
  engine::Ref<GameScene> currentScene;
  std::unique_ptr<ScrollingUIManager> scUIManager;
  engine::Ref<HeartInGameDisplay> heartDisplay;
  engine::Ref<engine::ui::CircularProgressBar> accuracyProgressBar;
  float ongoingAccuracy = 1;
  int32_t firstMotionControlBeat = 0;
  engine::Ref<engine::rhythm::RhythmPlayer> rhythmPlayer;
  const engine::rhythm::BeatTrack* beatsTrack = nullptr;
  ScrollingMotionControlData originalMotionControlData;
  std::shared_ptr<ScrollingMotionControlData> motionControlData;
  int32_t numberOfInvertedMovementsAllowed = 1;
  int32_t currentBeatNumber = 0;
  float currentBPM = 100;
  float currentBeatDuration = 0.6f;  ///< seconds
  int32_t lastFailedMotionControlBeat = 0;
  engine::Ref<ScrollingFTLEffect> scrollingFTLEffect;
  bool gameOver = false;
  bool levelComplete = false;
  bool shouldRumble = true;
  float audioLatency = 0;  ///< seconds
  engine::Ref<MotionControlResults> motionControlResults;
  double baseAudioTime = 0;  ///< seconds of song audio at the last query
  double baseClockTime = 0;  ///< unscaled frame time at the last query
  engine::Color frontColor{1, 1, 1, 1};
  engine::Color backColor{0.85f, 0.35f, 0.85f, 1};
  engine::Color upColor{0.95f, 0.15f, 0.25f, 1};
  engine::Color leftColor{0.85f, 0.65f, 0.1f, 1};
  engine::Color rightColor{0.4f, 0.85f, 0.55f, 1};
  /// Follows the music player's position between queries (see audio_clock.h).
  AudioClock clock;

 private:
  void layOutLeadIn();
  void addCountdownBefore(int32_t beat);
  float beatTime(int32_t beat) const;
  float readAudioTime();
  /// A movement made on the row of `detector`; false when it was not accepted.
  bool motionMade(MotionDetector& detector);
  bool forgiveInverted(const char* name);
  void showAccuracy();
  void endGameAfter(float seconds);
  void runLongRun(const MotionControl* entry, int32_t beatsToNext, bool last);
  PlayerNode* player() const;
};

}  // namespace game
