// The tutorial scene's running part: the clock, the hand's demonstrations, the beat counter,
// the intro and loop clips, the sensor step, the application's pauses, and the completion
// dialog.
#include <string>

#include "engine/audio/audio_tweens.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/object_templates.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/motion_synth.h"
#include "engine/storage/preference_store.h"
#include "game/foundation/audio_node_library.h"
#include "game/foundation/i18n.h"
#include "game/gameplay/constants.h"
#include "game/menus/modal.h"
#include "game/menus/scene_fade.h"
#include "game/tutorial/scene/tutorial_view_controller.h"
#include "game/visual/game_scene.h"
#include "game_asset_names.h"

namespace game {

namespace {

namespace texts = asset_names::texts;

}  // namespace

// The tutorial time. Anchored on the playing clip's position, then carried by the frame clock,
// so the loop clip restarting does not move it back. An anchoring in the loop counts the loops
// already played: without them a pause after the first wrap would throw the clock back by whole
// loops and judge every target against the pause.
float TutorialViewController::readClock() {
  const bool inLoop = currentSection == TutorialSection::SECTION_LOOP;
  const engine::rhythm::RhythmPlayer* player =
      inLoop ? loopRhythmPlayer.get() : introRhythmPlayer.get();
  const double offset = inLoop ? introDuration : 0;
  const double playerPosition = player ? player->time() : 0;
  const double now = engine::time().unscaledTime();
  double position = 0;
  // A section without its clip (a missing asset) runs on the frame clock from 0.
  const float sectionLength = inLoop ? mainLoopDuration : introLoopDuration;
  if (shouldQueryAudioTime && (playerPosition > 0 || sectionLength <= 0)) {
    const double loopsPlayed = inLoop
                                   ? currentMainLoopCount * static_cast<double>(mainLoopDuration)
                                   : currentIntroLoopCount * static_cast<double>(introLoopDuration);
    baseAudioTime = playerPosition + loopsPlayed;
    baseClockTime = now;
    shouldQueryAudioTime = false;
    position = baseAudioTime;
  } else if (!shouldQueryAudioTime) {
    position = baseAudioTime + (now - baseClockTime);
  }
  return static_cast<float>(offset + position - audioLatency);
}

void TutorialViewController::demonstrate() {
  nextMotionControl = tutorialGameManager->getNextMotionControlForTutorial(audioTime);
  if (!nextMotionControl || nextMotionControl == lastMotionControl ||
      audioTime < nextMotionControl->timestamp - animationDelay)
    return;
  ++currentAnimationCount;
  if (engine::ui::Animator* hand = handPhoneAnimator.get()) {
    if (motionControlType == TutorialGameManager::TUTORIAL_LEFT_RIGHT) {
      const int32_t phase = currentAnimationCount % 4;
      hand->setTrigger(phase == 1 || phase == 2 ? "move_left" : "move_right");
    } else {
      hand->setTrigger("move");
    }
  }
  lastMotionControl = nextMotionControl;
}

void TutorialViewController::countBeat() {
  if (audioTime < tutorialBeatDuration * static_cast<float>(currentBeatCount + 1))
    return;
  if (GameScene* scene = currentScene.get()) {
    if (PlayerNode* figure = scene->player.get())
      figure->bpmBump(1.15f);
  }
  ++currentBeatCount;
  tutorialGameManager->beatUpdate(currentBeatCount, tutorialBPM, tutorialBeatDuration);
}

void TutorialViewController::advanceSections() {
  if (currentSection == TutorialSection::SECTION_INTRO) {
    engine::rhythm::RhythmPlayer* intro = introRhythmPlayer.get();
    if (!intro ||
        (introLoopDuration > 0 && (intro->time() <= introLoopDuration / 2 || intro->isPlaying())))
      return;
    ++currentIntroLoopCount;
    if (currentIntroLoopCount == numberOfIntroLoops) {
      shouldQueryAudioTime = true;
      if (engine::rhythm::RhythmPlayer* loop = loopRhythmPlayer.get())
        loop->play();
      currentSection = TutorialSection::SECTION_LOOP;
    } else {
      intro->play();
    }
  } else if (currentSection == TutorialSection::SECTION_LOOP) {
    engine::rhythm::RhythmPlayer* loop = loopRhythmPlayer.get();
    if (!loop || mainLoopDuration <= 0 || loop->time() <= mainLoopDuration / 2 || loop->isPlaying())
      return;
    ++currentMainLoopCount;
    loop->play();
  }
}

void TutorialViewController::update() {
  // In the background nothing moves: the clock re-anchors when the application comes back.
  if (!tutorialGameManager || applicationPaused)
    return;
  if (instructionsShown_ && engine::MotionSynth::isStandingIn() != keyboardShown_)
    showInstructions();
  audioTime = readClock();
  demonstrate();
  countBeat();
  advanceSections();
  tutorialGameManager->update(audioTime);
}

void TutorialViewController::fixedUpdate() {
  if (!tutorialGameManager || applicationPaused)
    return;
  engine::Input& input = engine::input();
  currentGravity = gyroscope ? input.gravity() : defaultGravity;
  for (const engine::AccelerationEvent& event : input.accelerationEvents())
    tutorialGameManager->accelerometerUpdate(event.acceleration - currentGravity);
}

void TutorialViewController::onApplicationPause(bool paused) {
  if (paused == applicationPaused)
    return;
  applicationPaused = paused;
  shouldQueryAudioTime = true;
  // The clip of the section stops with the application and goes on from there.
  engine::rhythm::RhythmPlayer* player = currentSection == TutorialSection::SECTION_LOOP
                                             ? loopRhythmPlayer.get()
                                             : introRhythmPlayer.get();
  if (!player)
    return;
  if (paused && player->isPlaying()) {
    player->pause();
    resumePlayer_ = true;
  } else if (!paused && resumePlayer_) {
    player->play();
    resumePlayer_ = false;
  }
}

void TutorialViewController::tutorialComplete() {
  engine::prefs().setString(Constants::SETTINGS_LAST_TUTORIAL_ID_COMPELTED, motionControlType);
  if (engine::AudioSource* music = loopAudioSource.get())
    engine::fadeVolumeTo(*music, 0, 1);
  if (tutorialGameManager)
    tutorialGameManager->paused = true;
  engine::SceneObject* parent = canvas.get();
  engine::SceneObject* dialog = engine::instantiate(MODAL_TEMPLATE, parent);
  Modal* shown = dialog ? dialog->getComponent<Modal>() : nullptr;
  if (!shown) {
    engine::log("Tutorial: no dialog template \"" + std::string(MODAL_TEMPLATE) +
                "\"; leaving the tutorial");
    modalConfirmed();
    return;
  }
  modal = shown;
  shown->confirm.addListener(*this, [this] { modalConfirmed(); });
  shown->exit.addListener(*this, [this] { modalConfirmed(); });
  if (engine::SceneObject* fade = transition.get(); fade && parent)
    fade->setSiblingIndex(parent->childCount() - 1);
  shown->setupMessage(i18n::__(texts::GOOD_JOB), i18n::__(texts::READY_FOR_A_SONG),
                      i18n::__(texts::LETS_GO), "");
}

void TutorialViewController::modalConfirmed() {
  // The dialog's button and its close both lead here; the scene changes once.
  if (leaving_)
    return;
  leaving_ = true;
  AudioNodeLibrary::playNewInstanceOfSoundEffect(SoundEffectId::CLICK_CONFIRM, 1);
  if (engine::ui::Animator* fade = transitionAnimator.get())
    fade->setTrigger(scene_fade::FADE_OUT);
}

}  // namespace game
