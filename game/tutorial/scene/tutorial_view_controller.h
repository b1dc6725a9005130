// TutorialViewController: the component of "TutorialScene" that runs one tutorial. It reads the
// tutorial to run from the progress store, shows two instruction lines and a hand holding a
// phone that demonstrates the movement just before each target, plays the intro clip and then
// the loop clip again and again, runs its own fixed-tempo clock and beat counter, feeds the
// practice run (TutorialGameManager) with time, beats and samples, and when the run reports
// completion shows the "GOOD JOB!" dialog, whose press fades the scene out.
// Start at start(); the clock is frameStep()'s first step.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/rhythm/rhythm_data.h"
#include "engine/rhythm/rhythm_player.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/motion_control.h"
#include "game/gameplay/tutorial_delegate.h"
#include "game/tutorial/tutorial_game_manager.h"

namespace game {

class GameScene;
class MainCamera;
class Modal;
class ScrollingFTLEffect;

enum class TutorialSection { SECTION_INTRO = 0, SECTION_LOOP = 1, SECTION_END = 2 };

class TutorialViewController : public engine::Component, public TutorialDelegate {
 public:
  /// The hand's animations are "Animations/Tutorial_" followed by the tutorial id.
  static constexpr char HAND_ANIMATIONS_PREFIX[] = "Animations/Tutorial_";
  static constexpr char INTRO_CLIP[] = "Audio/tutorial_intro";
  static constexpr char LOOP_CLIP[] = "Audio/tutorial_loop";
  /// Beats in the tutorial's first beat track (the run extends it).
  static constexpr int32_t INITIAL_BEATS = 64;

  TutorialViewController();
  ~TutorialViewController() override;

  // Scene wiring, set by the scene's builder. Any may be missing: what needs it is skipped.
  engine::Ref<GameScene> currentScene;
  engine::Ref<MainCamera> mainCamera;
  engine::Ref<engine::SceneObject> backButton;
  engine::Ref<engine::SceneObject> canvas;
  engine::Ref<engine::ui::Animator> transitionAnimator;  ///< its "fadeOut" ends the scene
  engine::Ref<engine::SceneObject> transition;
  engine::Ref<engine::SceneObject> handPhoneHolder;
  engine::Ref<engine::ui::Animator> handPhoneAnimator;
  engine::Ref<engine::Camera> handPhoneCamera;
  engine::Ref<engine::AudioSource> loopAudioSource;
  engine::Ref<engine::rhythm::RhythmPlayer> introRhythmPlayer;
  engine::Ref<engine::rhythm::RhythmPlayer> loopRhythmPlayer;
  engine::ClipPtr introClip;
  engine::ClipPtr loopClip;
  engine::Ref<ScrollingFTLEffect> scrollingFTLEffect;
  engine::Ref<engine::ui::Image> tutorialArrow;
  engine::Ref<engine::ui::Text> tutorialText1;
  engine::Ref<engine::ui::Text> tutorialText2;
  engine::Ref<engine::ui::Animator> animator;  ///< the instruction panel's

  // Tuning; the scene may change the first five.
  int32_t numberOfIntroLoops = 1;
  int32_t numberOfBeatsInIntro = 8;
  float tutorialBPM = 100;
  float tutorialBeatDuration = 0.6f;  ///< seconds
  float animationDelay = 0.15f;       ///< seconds the hand leads a target by
  std::string motionControlType = TutorialGameManager::TUTORIAL_FRONT;

  // Own state.
  float introLoopDuration = 100;  ///< seconds, until the scene has started
  float mainLoopDuration = 100;   ///< seconds
  float introDuration = 100;      ///< seconds: intro clip × its plays
  TutorialSection currentSection = TutorialSection::SECTION_INTRO;
  int32_t currentIntroLoopCount = 0;
  int32_t currentMainLoopCount = 0;
  float audioTime = 0;  ///< seconds of tutorial time, latency removed
  bool shouldQueryAudioTime = true;
  double baseAudioTime = 0;  ///< seconds: the player's position at the last anchoring
  double baseClockTime = 0;  ///< seconds: the unscaled frame clock then
  float audioLatency = 0;    ///< seconds
  int32_t currentBeatCount = 0;
  std::shared_ptr<MotionControl> nextMotionControl;
  std::shared_ptr<MotionControl> lastMotionControl;
  int32_t currentAnimationCount = 0;
  engine::Vec3 currentGravity{0, 0, 0};   ///< g
  engine::Vec3 defaultGravity{0, -1, 0};  ///< g, without a gyroscope
  engine::Vec3 hiddenHandPosition{};
  engine::Vec3 shownHandPosition{};
  /// Tutorial id → its two instruction lines, translated.
  std::map<std::string, std::pair<std::string, std::string>, std::less<>> tutorialTexts;
  engine::rhythm::RhythmDataPtr rhythmData;
  engine::rhythm::BeatTrack* beatsTrack = nullptr;  ///< lives as long as rhythmData
  std::unique_ptr<TutorialGameManager> tutorialGameManager;
  bool gyroscope = false;
  bool applicationPaused = false;
  engine::Ref<Modal> modal;  ///< the completion dialog once shown

  /// The two instruction lines of `tutorialId`, translated; for a keyboard player the first
  /// names the key that makes the movement. An unknown id gets the forward tutorial's.
  std::pair<std::string, std::string> instructionsFor(const std::string& tutorialId,
                                                      bool keyboard) const;

  // TutorialDelegate.
  void tutorialComplete() override;
  /// Both events of the completion dialog.
  void modalConfirmed();

 protected:
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onApplicationPause(bool paused) override;

 private:
  void buildInstructionTable();
  void readTutorialId();
  void placeHand();
  void createRun();
  void createBeatTrack();
  void afterSceneIntro();
  void showInstructions();
  float readClock();
  void demonstrate();
  void countBeat();
  void advanceSections();
  bool keyboardShown_ = false;
  bool instructionsShown_ = false;
  bool leaving_ = false;
  bool resumePlayer_ = false;
};

}  // namespace game
