// The controller's side of the music and the device: beat, volume, segment and frequency
// events, the per-frame step, the sensor step and the application's pauses.
#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "game/foundation/colors.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/controller/game_view_controller.h"
#include "game/gameplay/judge/scrolling_game_manager.h"
#include "game/visual/game_scene.h"
#include "game/visual/main_camera.h"

namespace game {

namespace {

// The schemes a segment change picks from; the last section's purple is never one of them.
constexpr ColorScheme SEGMENT_SCHEMES[] = {ColorScheme::COLOR_GREEN, ColorScheme::COLOR_BLUE,
                                           ColorScheme::COLOR_RED};

}  // namespace

void GameViewController::onMusicBeat(const engine::rhythm::Beat& beat) {
  if (gameIsOver)
    return;
  currentBeatCount = beat.index;
  gameState.currentBPM = beat.bpm;
  gameState.currentBeatDuration = 60 / beat.bpm;
  gameState.currentAnimationDuration = 12.5f / beat.bpm;
  scGameManager->beatUpdate(currentBeatCount, gameState);
  if (!beatsTrack && rhythmPlayer && rhythmPlayer->rhythmData())
    beatsTrack = rhythmPlayer->rhythmData()->beatTrack();
  if (hasFigure()) {
    bumpIntensity = std::clamp(lastVolume / 4.25f, 0.0f, 1.0f) * 0.25f + 1.025f;
    currentScene->player->bpmBump(bumpIntensity);
  }
  gameState.lastBeatTimeStamp = static_cast<float>(beat.timestamp);
  if (beat.index == songData.lastSectionBeatNumber) {
    rainbowMode = true;
    if (currentScene)
      currentScene->enterRainbowMode();
    if (mainCamera)
      mainCamera->enableRainbowMode();
  }
}

void GameViewController::onMusicVolume(float value) {
  if (!gameIsOver)
    lastVolume = value;
}

void GameViewController::onMusicFrequencies(const std::vector<float>& freqs) {
  if (!gameIsOver && hasFigure())
    currentScene->player->setFrequencies(freqs);
}

void GameViewController::onMusicSegment(float value) {
  if (gameIsOver || rainbowMode || !hasFigure())
    return;
  ColorScheme others[2];
  int count = 0;
  for (ColorScheme scheme : SEGMENT_SCHEMES)
    if (scheme != currentBackgroundScheme && count < 2)
      others[count++] = scheme;
  currentBackgroundScheme = others[engine::random().range(0, count)];
  if (BackgroundGrid* grid = currentScene->bkgGrid.get())
    grid->lerpColors(Colors::particleSystemColor(currentBackgroundScheme),
                     Colors::particleSystemColor2(currentBackgroundScheme), 0.75f);
  lastSegmentValue = value;
}

void GameViewController::update() {
  // In the background the judge's clock stands still with the music, so no window closes.
  if (!scGameManager || applicationPaused)
    return;
  scGameManager->frameStep();
  if (!gameIsOver && beatsTrack && hasFigure())
    currentScene->player->updateBeatsUI(scGameManager->currentAudioTime, *beatsTrack,
                                        gameState.currentBPM);
}

void GameViewController::fixedUpdate() {
  if (!scGameManager || applicationPaused)
    return;
  engine::Input& input = engine::input();
  pollAutoPlayAid();
  if (gyroscope)
    currentGravity = input.gravity();
  else if (Constants::PORTRAIT_MODE)
    currentGravity = defaultGravity;
  for (const engine::AccelerationEvent& event : input.accelerationEvents())
    scGameManager->accelerometerUpdate(event.acceleration - currentGravity);
}

void GameViewController::onApplicationPause(bool paused) {
  // Every report re-reads the music's position, a lone "resumed" too: a browser runs no frame
  // in a hidden tab, so the hide and the show can arrive as the show alone, after a long gap
  // that the judge's clock must not take as song time.
  if (scGameManager)
    scGameManager->shouldQueryAudioTime = true;
  if (paused == applicationPaused)
    return;
  applicationPaused = paused;
  engine::AudioSource* music = musicAudioSource.get();
  if (paused) {
    musicWasPlaying_ = music && music->isPlaying();
    if (musicWasPlaying_)
      music->pause();
  } else if (musicWasPlaying_ && music) {
    music->play();
  }
}

}  // namespace game
