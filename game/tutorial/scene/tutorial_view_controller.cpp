/*
 * Takes the tutorial scene from a stored tutorial id to running music and visible instructions.
 * start() prepares the texts, the hand, the run and the beat track, then afterSceneIntro()
 * follows, at once or when the scene's entrance animation ends, and sets the run going.
 * motionControlType links the steps: readTutorialId() chooses it, and it then selects the hand
 * animation, the run and the texts, so it must be settled before they are made.
 */
#include "game/tutorial/scene/tutorial_view_controller.h"

#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/object_templates.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/motion_synth.h"
#include "engine/services/services.h"
#include "engine/storage/preference_store.h"
#include "engine/tween/tween.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/audio_node_library.h"
#include "game/foundation/bt_helper.h"
#include "game/foundation/coroutine_utils.h"
#include "game/foundation/i18n.h"
#include "game/gameplay/constants.h"
#include "game/menus/modal.h"
#include "game/progress/game_progress.h"
#include "game/progress/settings/user_settings.h"
#include "game/songs/songs.h"
#include "game/visual/game_scene.h"
#include "game/visual/main_camera.h"
#include "game_asset_names.h"

namespace game {

namespace {

namespace texts = asset_names::texts;
using Run = TutorialGameManager;

// The key that makes each movement where the keyboard stands in for the phone.
std::string keyFor(const std::string& tutorialId) {
  if (tutorialId == Run::TUTORIAL_BACK)
    return "\xE2\x86\x93";  // ↓
  if (tutorialId == Run::TUTORIAL_LEFT_RIGHT)
    return "\xE2\x86\x90 \xE2\x86\x92";  // ← →
  if (tutorialId == Run::TUTORIAL_UP)
    return i18n::__(texts::KEY_SPACE);
  // The forward movement has no test of its own and ends here.
  return "\xE2\x86\x91";  // ↑
}

// Must list the same ids as buildInstructionTable(). An id missing here is replaced by the forward
// tutorial; one missing only there would show the forward texts.
bool isKnownTutorial(const std::string& id) {
  return id == Run::TUTORIAL_FRONT || id == Run::TUTORIAL_BACK || id == Run::TUTORIAL_LEFT_RIGHT ||
         id == Run::TUTORIAL_UP;
}

}  // namespace

TutorialViewController::TutorialViewController() = default;
TutorialViewController::~TutorialViewController() = default;

// Texts are looked up while the table is built, so a later change of language would need another
// call.
void TutorialViewController::buildInstructionTable() {
  tutorialTexts.clear();
  tutorialTexts[Run::TUTORIAL_FRONT] = {i18n::__(texts::TUTORIAL_POUM_1),
                                        i18n::__(texts::TUTORIAL_POUM_2)};
  tutorialTexts[Run::TUTORIAL_BACK] = {i18n::__(texts::TUTORIAL_TCHIC_1),
                                       i18n::__(texts::TUTORIAL_TCHIC_2)};
  tutorialTexts[Run::TUTORIAL_LEFT_RIGHT] = {i18n::__(texts::TUTORIAL_LEFT_RIGHT_1),
                                             i18n::__(texts::TUTORIAL_LEFT_RIGHT_2)};
  tutorialTexts[Run::TUTORIAL_UP] = {i18n::__(texts::TUTORIAL_UP_1),
                                     i18n::__(texts::TUTORIAL_UP_2)};
}

// An id without an entry gets the forward texts, and an empty table gives two empty lines.
std::pair<std::string, std::string> TutorialViewController::instructionsFor(
    const std::string& tutorialId, bool keyboard) const {
  auto found = tutorialTexts.find(tutorialId);
  if (found == tutorialTexts.end())
    found = tutorialTexts.find(Run::TUTORIAL_FRONT);
  if (found == tutorialTexts.end())
    return {};
  // A copy, so that the key hint is not added to the stored table, where it would pile up with
  // each call.
  std::pair<std::string, std::string> lines = found->second;
  if (keyboard)
    lines.first += "\n" + i18n::__(texts::KEY_HINT, {keyFor(tutorialId)});
  return lines;
}

// The stored preference can hold any text. After this call motionControlType is one of the four
// known ids, which the rest of start() relies on.
void TutorialViewController::readTutorialId() {
  motionControlType = engine::prefs().getString(Constants::SETTINGS_CURRENT_TUTORIAL_MOTION_CONTROL,
                                                Run::TUTORIAL_FRONT);
  if (!isKnownTutorial(motionControlType)) {
    engine::log("Tutorial: there is no tutorial \"" + motionControlType +
                "\"; playing the forward one instead");
    motionControlType = Run::TUTORIAL_FRONT;
  }
}

void TutorialViewController::start() {
  AssetLoader::initialize();
  shouldQueryAudioTime = true;
  buildInstructionTable();
  readTutorialId();
  // The very first tutorial cannot be left.
  if (motionControlType == Run::TUTORIAL_FRONT && backButton &&
      !GameProgress::isTutorialCompleteForTier(Songs::getTierIdForTutorialId(motionControlType)))
    backButton->setActive(false);
  // The id is part of the controller's name, so each tutorial needs a hand animation named with
  // the prefix and its id.
  if (handPhoneAnimator)
    handPhoneAnimator->loadController(HAND_ANIMATIONS_PREFIX + motionControlType);
  placeHand();
  // Has to happen before afterSceneIntro(), which uses the run without checking for null.
  createRun();
  engine::services().setKeepScreenOn(true);
  engine::Input& input = engine::input();
  if (input.gyroscopeAvailable()) {
    input.setGyroscopeEnabled(true);
    gyroscope = true;
  }
  // Also due before afterSceneIntro(), which hands beatsTrack to the run.
  createBeatTrack();
  GameScene* scene = currentScene.get();
  // Without a scene there is no entrance animation to wait for, so the tutorial goes straight on.
  if (!scene) {
    afterSceneIntro();
    return;
  }
  scene->setup();
  if (PlayerNode* figure = scene->player.get()) {
    figure->startAtBottomPosition();
    figure->createBullseye();
  }
  // The Ref lets the callback notice when the controller has gone before the animation ends.
  scene->animateIn([self = engine::Ref<TutorialViewController>(this)] {
    if (self)
      self->afterSceneIntro();
  });
}

// Works out where the hand rests and where it waits out of sight, and puts it at the second place.
// With sides of 1000 and 2000, the screen points are (1040, 200) shown and (2000, 250) hidden.
// Without a camera, neither position is updated.
void TutorialViewController::placeHand() {
  const int shortSide = AssetLoader::shortScreenDimension;
  const int longSide = AssetLoader::longScreenDimension;
  const engine::Camera* camera = handPhoneCamera.get();
  if (!camera)
    return;
  const engine::Vec3 shown = camera->screenToWorldPoint(
      {static_cast<float>(shortSide + 40), static_cast<float>(longSide / 10)}, 100);
  const engine::Vec3 hidden = camera->screenToWorldPoint(
      {static_cast<float>(2 * shortSide), static_cast<float>(longSide / 8)}, 100);
  shownHandPosition = shown;
  hiddenHandPosition = hidden;
  // Takes x and y from the computed point but keeps the holder's own depth.
  if (engine::SceneObject* holder = handPhoneHolder.get())
    holder->setPosition({hidden.x, hidden.y, holder->position().z});
}

// The controller owns the run, and the run points back to it as its delegate. The loop's audio
// source, not the intro's, becomes the run's main source.
void TutorialViewController::createRun() {
  tutorialGameManager =
      std::make_unique<TutorialGameManager>(currentScene, mainCamera, motionControlType);
  tutorialGameManager->tutorialDelegate = this;
  tutorialGameManager->scrollingFTLEffect = scrollingFTLEffect;
  tutorialGameManager->mainAudioSource = loopAudioSource;
}

// beatsTrack points into rhythmData, so that member has to be kept for as long as the track is in
// use.
void TutorialViewController::createBeatTrack() {
  rhythmData = std::make_shared<engine::rhythm::RhythmData>("Tutorial");
  beatsTrack = &rhythmData->AddBeatTrack();
  for (int32_t i = 0; i < INITIAL_BEATS; ++i) {
    // Evenly spaced beats: with a duration of 0.5 seconds the timestamps are 0, 0.5 and 1.0, at 60
    // / 0.5 = 120 beats per minute.
    beatsTrack->add({.index = i,
                     .timestamp = i * static_cast<double>(tutorialBeatDuration),
                     .bpm = 60 / tutorialBeatDuration});
  }
}

void TutorialViewController::afterSceneIntro() {
  UserSettings::initialize();
  engine::log("Setting up audio output latency");
  // The user's latency setting applies to Bluetooth output alone; otherwise the latency is 0.
  // UserSettings has to be initialised before this read.
  audioLatency = BTHelper::isAudioOutputUsingBluetooth() ? UserSettings::latency / 1000 : 0;
  engine::log("Audio output latency = " + std::to_string(audioLatency));
  if (!introClip || !loopClip)
    engine::log("Tutorial: the music is missing; the tutorial keeps time without it");
  // A missing clip counts as zero seconds long, which makes introDuration zero as well.
  introLoopDuration = introClip ? static_cast<float>(introClip->length()) : 0;
  mainLoopDuration = loopClip ? static_cast<float>(loopClip->length()) : 0;
  // An intro clip of 2 seconds played 4 times gives 8 seconds.
  introDuration = introLoopDuration * static_cast<float>(numberOfIntroLoops);
  engine::log("Tutorial: intro duration = " + std::to_string(introDuration));
  if (MainCamera* camera = mainCamera.get())
    camera->animateScrollingUI(0.5f);
  // The second argument is the beats of all intro loops plus three: 2 loops of 8 beats give 19.
  tutorialGameManager->setup(beatsTrack, numberOfIntroLoops * numberOfBeatsInIntro + 3,
                             tutorialBPM);
  if (engine::rhythm::RhythmPlayer* intro = introRhythmPlayer.get())
    intro->play();
  showInstructions();
  // Each delayed callback below takes its own copy and tests it when it fires, since the player
  // may have left the scene by then.
  const engine::Ref<TutorialViewController> self(this);
  CoroutineUtils::AsyncAfter(1.2, [self] {
    if (self && self->animator)
      self->animator->setTrigger("show");
  });
  CoroutineUtils::AsyncAfter(2, [self] {
    if (!self || !self->handPhoneHolder)
      return;
    // Two seconds in, the hand slides from its hidden place to the one placeHand() stored. Its
    // depth is read now, so the move changes x and y alone.
    engine::SceneObject& holder = *self->handPhoneHolder;
    const engine::Vec3 to = self->shownHandPosition;
    engine::tween::move(holder, {to.x, to.y, holder.position().z}, 0.45f);
  });
}

void TutorialViewController::showInstructions() {
  if (engine::ui::Image* arrow = tutorialArrow.get())
    AssetLoader::setSprite(*arrow, asset_names::sprites::TUTORIAL_ARROW);
  // Records which form of the instructions was put up, with or without the key hint.
  keyboardShown_ = engine::MotionSynth::isStandingIn();
  const auto lines = instructionsFor(motionControlType, keyboardShown_);
  if (engine::ui::Text* first = tutorialText1.get())
    first->setText(lines.first);
  if (engine::ui::Text* second = tutorialText2.get())
    second->setText(lines.second);
  // Set even when the arrow or a text object is absent.
  instructionsShown_ = true;
}

}  // namespace game
