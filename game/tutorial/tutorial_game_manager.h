// TutorialGameManager: the practice run of one movement, the tutorial's counterpart of the move
// judge. It runs an endless chart of that movement — a target every four beats — on the
// tutorial's own steady beat track, which it extends as the chart grows; judges every attempt
// with the game's result words; warns about moves made in the first beats of a bar before the
// target's window opens (a permanent detector hears every sample); and declares the tutorial
// complete after a few hits. No hearts, no accuracy, no game over: a miss is a word and a red
// flash. A plain object, driven by the tutorial scene: update() every frame, beatUpdate() per
// beat, accelerometerUpdate() per sample. Start at setup(); the reactions to movements and
// misses are in tutorial_game_moves.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/rhythm/rhythm_data.h"
#include "game/gameplay/judge/motion_control_results.h"
#include "game/gameplay/judge/scrolling_ui_manager.h"
#include "game/gameplay/motion_delegates.h"
#include "game/gameplay/motion_detector.h"
#include "game/gameplay/scrolling_motion_control_data.h"
#include "game/gameplay/scrolling_ui_delegate.h"
#include "game/gameplay/tutorial_delegate.h"
#include "game/visual/game_scene.h"
#include "game/visual/main_camera.h"
#include "game/visual/scrolling_ftl_effect.h"

namespace game {

class TutorialGameManager : public engine::Living,
                            public ScrollingUIDelegate,
                            public FrontMotionDelegate,
                            public BackMotionDelegate,
                            public LeftMotionDelegate,
                            public RightMotionDelegate,
                            public UpMotionDelegate {
 public:
  /// The four tutorials, named by the movement text the catalogue stores as a tier's tutorialId.
  static constexpr char TUTORIAL_FRONT[] = "poum";
  static constexpr char TUTORIAL_BACK[] = "tchic";
  static constexpr char TUTORIAL_LEFT_RIGHT[] = "left_right";
  static constexpr char TUTORIAL_UP[] = "up";
  /// Beats between two targets, and targets in the first chart.
  static constexpr int32_t BEATS_PER_TARGET = 4;
  static constexpr int32_t INITIAL_TARGETS = 16;

  /// The scheduler is made under `mainCamera`'s object. Loads the user settings and the catalogue
  /// when they are not yet. An id other than the four gets no permanent detector.
  TutorialGameManager(engine::Ref<GameScene> currentScene, engine::Ref<MainCamera> mainCamera,
                      std::string tutorialId);
  ~TutorialGameManager() override;
  TutorialGameManager(const TutorialGameManager&) = delete;
  TutorialGameManager& operator=(const TutorialGameManager&) = delete;

  /// Builds the first chart from beat `initialBeatCount` and the lead-in before it. The beat
  /// track (seconds of tutorial audio) is not owned and must outlive this object: it grows here.
  /// `bpm` in beats per minute; 0 or less keeps the beat length.
  void setup(engine::rhythm::BeatTrack* track, int32_t initialBeatCount, float bpm);
  /// A new beat: its index, the tempo (beats per minute) and the beat length (seconds).
  void beatUpdate(int32_t currentBeat, float bpm, float beatDuration);
  /// Every frame, at `time` seconds of tutorial audio.
  void update(float time);
  /// One user-acceleration sample (g, gravity removed): the permanent detector first, then the
  /// detectors of the open windows.
  void accelerometerUpdate(engine::Vec3 userAccel);
  /// The entry of the next target within one beat of `time`, for the hand; null when none.
  std::shared_ptr<MotionControl> getNextMotionControlForTutorial(float time) const;
  /// Writes the completion, fades the music and tells the delegate `delay` seconds later. Only
  /// the first call does anything.
  void tutorialComplete(float delay);

  // ScrollingUIDelegate.
  void scrollingNodeWindowStart(ScrollingNode& node) override;
  void scrollingNodeCompleted(ScrollingNode& node, float timestamp) override;
  void scrollingNodeMissed(ScrollingNode& node, MotionDetector& detector) override;
  void levelIsComplete() override {}
  void addDiamond() override {}
  UpMotionDelegate* getUpMotionDelegate() override { return this; }
  FrontMotionDelegate* getFrontMotionDelegate() override { return this; }
  BackMotionDelegate* getBackMotionDelegate() override { return this; }
  LeftMotionDelegate* getLeftMotionDelegate() override { return this; }
  RightMotionDelegate* getRightMotionDelegate() override { return this; }

  // The detectors' reports.
  void frontMotionTriggered(MotionDetector& detector, float value) override;
  void frontMotionInverted(MotionDetector& /*detector*/, float /*value*/) override {}
  void frontMotionPeakDetected(MotionDetector& /*detector*/, float /*value*/) override {}
  void backMotionTriggered(MotionDetector& detector, float value) override;
  void backMotionInverted(MotionDetector& /*detector*/, float /*value*/) override {}
  void backMotionPeakDetected(MotionDetector& /*detector*/, float /*value*/) override {}
  void leftMotionTriggered(MotionDetector& detector, float value) override;
  void leftMotionInverted(MotionDetector& /*detector*/, float /*value*/) override {}
  void leftMotionPeakDetected(MotionDetector& /*detector*/, float /*value*/) override {}
  void rightMotionTriggered(MotionDetector& detector, float value) override;
  void rightMotionInverted(MotionDetector& /*detector*/, float /*value*/) override {}
  void rightMotionPeakDetected(MotionDetector& /*detector*/, float /*value*/) override {}
  void upMotionTriggered(MotionDetector& detector, float value) override;
  void upMotionPeakDetected(MotionDetector& /*detector*/, float /*value*/) override {}

  TutorialDelegate* tutorialDelegate = nullptr;  ///< not owned; must outlive this object
  bool paused = false;                           ///< set by the scene once complete
  bool isSetup = false;
  std::unique_ptr<ScrollingUIManager> scUIManager;
  std::string tutorialId;
  engine::Ref<engine::AudioSource> mainAudioSource;  ///< the music, faded out at completion
  std::shared_ptr<ScrollingMotionControlData> motionControlData;
  int32_t totalNumberOfNodes = 0;  ///< targets hit or missed
  engine::Ref<MainCamera> mainCamera;
  engine::Ref<GameScene> currentScene;
  int32_t currentBeatNumber = 0;
  float currentBeatDuration = 0;  ///< seconds
  float currentBPM = 0;
  int32_t firstMotionControlBeat = 0;
  float audioTime = 0;  ///< seconds
  int32_t completedMotionControls = 0;
  int32_t completedMotionControlsLeft = 0;
  int32_t completedMotionControlsRight = 0;
  engine::Ref<ScrollingFTLEffect> scrollingFTLEffect;  ///< may be missing
  engine::Ref<MotionControlResults> motionControlResults;
  bool shouldRumble = true;
  engine::rhythm::BeatTrack* beatsTrack = nullptr;
  bool insideTheEarlyWindow = false;
  bool discardNextMessage = false;
  std::unique_ptr<MotionDetector> permanentMotionDetector;
  int permanentMotionDetectorOptions = 0;
  bool completionRecorded = false;
  engine::Color frontColor{1, 1, 1, 1};
  engine::Color backColor{1, 0.35f, 0.85f, 1};
  engine::Color upColor{0.95f, 0.15f, 0.25f, 1};
  engine::Color leftColor{0.85f, 0.65f, 0.1f, 1};
  engine::Color rightColor{0.3f, 0.75f, 0.55f, 1};

 private:
  void createPermanentDetector();
  void buildInitialChart(int32_t initialBeatCount);
  void layOutLeadIn();
  void growChart(bool missed);
  void extendBeatTrack(int32_t lastNeededBeat);
  std::string entryType(int32_t index) const;
  float beatTime(int32_t beat) const;
  /// The row of `detector` when the report is a target's and still counts; else null.
  ScrollingNode* targetFor(MotionDetector& detector);
  /// A made movement's common part: false when the permanent detector or no open target took
  /// it, else its target is completed at the current time.
  bool completeTargetOf(MotionDetector& detector);
  /// A report of the permanent detector: the too-early warning inside the early window.
  bool handledAsPermanent(const MotionDetector& detector);
  void showResult(const char* type);
  void tooEarly();
  void runUpEffect();
  PlayerNode* player() const;
};

}  // namespace game
