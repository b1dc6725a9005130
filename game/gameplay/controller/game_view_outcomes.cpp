// What the controller does with the judge's reports: the finish line, diamonds, level complete,
// game over (the overlay that offers a continue, or the results), and the continue itself.
#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/object_templates.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/foundation/audio_node_library.h"
#include "game/foundation/coroutine_utils.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/controller/game_view_controller.h"
#include "game/gameplay/judge/scrolling_game_manager.h"
#include "game/progress/screens/game_over_screen.h"

namespace game {

namespace {

constexpr char AD_SCENE[] = "AdScene";
constexpr char FADE_OUT_TRIGGER[] = "fadeOut";
constexpr char IN_GAME_DIAMOND[] = "Prefabs/InGameDiamond";
// Seconds from level complete to the scene change.
constexpr double LEVEL_COMPLETE_DELAY = 0.5;

bool isShortSong(const std::string& id) {
  return id == Constants::SHORT_SONG_1 || id == Constants::SHORT_SONG_2 ||
         id == Constants::SHORT_SONG_3;
}

void loadAdScene() {
  engine::app().scenes().loadScene(AD_SCENE);
}

}  // namespace

void GameViewController::finishLineJustReached() {
  for (engine::ParticleSystem* fireworks : {fireworksLeft.get(), fireworksRight.get()}) {
    if (!fireworks)
      continue;
    fireworks->object().setActive(true);
    fireworks->play();
  }
  AudioNodeLibrary::playNewInstanceOfSoundEffect(SoundEffectId::FIREWORKS, 1);
}

void GameViewController::addDiamond() {
  AudioNodeLibrary::playNewInstanceOfSoundEffect(SoundEffectId::DIAMOND_PICKUP, 0.65f);
  if (diamondsDisplay)
    engine::instantiate(IN_GAME_DIAMOND, diamondsDisplay.get());
}

void GameViewController::levelComplete() {
  fadeMusic(false, 1);
  CoroutineUtils::AsyncAfter(LEVEL_COMPLETE_DELAY, loadAdScene);
}

void GameViewController::gameOver() {
  engine::log("GameManager.gameOver()");
  gameIsOver = true;
  const bool farEnough =
      audioClip && scGameManager && scGameManager->currentAudioTime >= audioClip->length() / 4;
  if (!isShortSong(songData.id) && farEnough && gameOverScreen) {
    fadeMusic(false, 5);
    gameOverScreen->object().setActive(true);
    gameOverScreen->gameManager = this;
    gameOverScreen->startCountdown();
    gameOverScreen->fadeIn();
    return;
  }
  fadeMusic(false, 1);
  if (transitionAnimator)
    transitionAnimator->setTrigger(FADE_OUT_TRIGGER);
  else
    loadAdScene();  // no fade to wait for: the results must still come
}

void GameViewController::resumeFromGameOver() {
  gameIsOver = false;
  const int32_t failedBeat = scGameManager->resumeFromGameOver();
  const engine::rhythm::Beat* beat = beatsTrack ? beatsTrack->beat(failedBeat) : nullptr;
  engine::AudioSource* music = musicAudioSource.get();
  if (!beat || !music)
    return;
  currentBeatCount = std::max(0, failedBeat - RESUME_BEATS_BEFORE);
  music->setClip(nullptr);
  music->setClip(audioClip);
  music->setTime(
      std::max(0.0, beat->timestamp - RESUME_BEATS_BEFORE * gameState.currentBeatDuration));
  fadeMusic(true, 1);
}

void GameViewController::fadeMusic(bool in, float seconds) {
  // One fade at a time: the game over's long fade-out must not stop the music of a continue.
  stopRoutine(musicFade_);
  if (musicAudioSource)
    musicFade_ = startRoutine(musicFadeSteps(in, seconds));
}

engine::Routine GameViewController::musicFadeSteps(bool in, float seconds) {
  const engine::Ref<engine::AudioSource> music = musicAudioSource;
  const float full = in ? 1 : music->volume();
  if (in) {
    music->setVolume(0);
    music->play();
  }
  // Each step moves the volume by full × (frame time / seconds), so the fade lasts `seconds`.
  while (music && seconds > 0 && (in ? music->volume() < full : music->volume() > 0)) {
    const float step = full * engine::time().deltaTime() / seconds;
    music->setVolume(std::clamp(music->volume() + (in ? step : -step), 0.0f, full));
    co_await engine::waitForEndOfFrame();
  }
  if (!music)
    co_return;
  if (!in)
    music->stop();
  music->setVolume(full);
}

}  // namespace game
