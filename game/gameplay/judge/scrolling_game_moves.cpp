// The judge's reactions: movements made and inverted, the scoring of a completed row, a missed
// row and the hearts, the long run of an upward move, and the end of the level.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/foundation/audio_node_library.h"
#include "game/foundation/coroutine_utils.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/debug_flags.h"
#include "game/gameplay/judge/scrolling_game_manager.h"
#include "game/progress/current_level.h"
#include "game/visual/scrolling_dot.h"

namespace game {

// Gate shared by the front, back, left and right handlers. A row that was already missed or
// completed is refused, so a detector that reports twice cannot score twice. The time passed on is
// the judged time of the latest frame, not the moment of the sample.
bool ScrollingGameManager::motionMade(MotionDetector& detector) {
  if (gameOver)
    return false;
  ScrollingNode* row = scUIManager->nodeForDetector(&detector);
  if (!row || row->missed || row->completed)
    return false;
  scUIManager->completeNode(row, currentAudioTime);
  return true;
}

void ScrollingGameManager::frontMotionTriggered(MotionDetector& detector, float /*value*/) {
  if (!motionMade(detector))
    return;
  if (PlayerNode* figure = player()) {
    // 15 / bpm is a quarter of a beat in seconds: at 120 bpm a beat lasts 0.5 s and this gives
    // 0.125. The division relies on currentBPM staying positive, which setup() and beatUpdate()
    // ensure by ignoring other tempos.
    figure->frontBump(15 / currentBPM);
    figure->lerpToColorAndBack(frontColor, 0.5f);
  }
}

void ScrollingGameManager::backMotionTriggered(MotionDetector& detector, float /*value*/) {
  if (!motionMade(detector))
    return;
  if (PlayerNode* figure = player()) {
    figure->backBump(15 / currentBPM);
    figure->lerpToColorAndBack(backColor, 0.5f);
  }
}

void ScrollingGameManager::leftMotionTriggered(MotionDetector& detector, float /*value*/) {
  if (!motionMade(detector))
    return;
  if (PlayerNode* figure = player()) {
    figure->bounce(Direction::LEFT);
    figure->lerpToColorAndBack(leftColor, 0.5f);
  }
}

void ScrollingGameManager::rightMotionTriggered(MotionDetector& detector, float /*value*/) {
  if (!motionMade(detector))
    return;
  if (PlayerNode* figure = player()) {
    figure->bounce(Direction::RIGHT);
    figure->lerpToColorAndBack(rightColor, 0.5f);
  }
}

// Returns whether the inverted movement is forgiven (and then counts as made).
bool ScrollingGameManager::forgiveInverted(const char* name) {
  // One allowance is shared by the four directions. Starting from 1, the first inversion passes
  // and leaves 0, and the next one is refused whichever direction it has.
  if (numberOfInvertedMovementsAllowed <= 0)
    return false;  // the detector has gone silent: the row will be missed
  engine::log(std::string("  -----> ") + name + " MOTION INVERTED: allowing for this time");
  --numberOfInvertedMovementsAllowed;
  return true;
}

void ScrollingGameManager::frontMotionInverted(MotionDetector& detector, float value) {
  if (forgiveInverted("FRONT"))
    frontMotionTriggered(detector, value);
}

void ScrollingGameManager::backMotionInverted(MotionDetector& detector, float value) {
  if (forgiveInverted("BACK"))
    backMotionTriggered(detector, value);
}

void ScrollingGameManager::leftMotionInverted(MotionDetector& detector, float value) {
  if (forgiveInverted("LEFT"))
    leftMotionTriggered(detector, value);
}

void ScrollingGameManager::rightMotionInverted(MotionDetector& detector, float value) {
  if (forgiveInverted("RIGHT"))
    rightMotionTriggered(detector, value);
}

void ScrollingGameManager::scrollingNodeCompleted(ScrollingNode& node, float timestamp) {
  const float d = currentBeatDuration;
  // The entry's timestamp includes its half-beat shift and offset, so a movement is measured
  // against the moment it was charted for, not the plain beat.
  const float target = node.motionControl ? node.motionControl->timestamp : node.timestamp;
  float error = std::abs(timestamp - target);
  // Anything within an eighth of a beat counts as exact. With 0.5 s beats, 0.06 s off scores 1,
  // 0.1 s off scores 1 - 0.1 / 0.25 = 0.6, and 0.25 s or more scores 0.
  if (error <= d / 8)
    error = 0;
  const float value = std::clamp(1 - error / (d / 2), 0.0f, 1.0f);
  // Weighted by the beat index, as the running accuracy always has been.
  const float n = static_cast<float>(std::max(0, currentBeatNumber));
  // At beat 9 with an accuracy of 1, a score of 0.6 gives (0.6 + 9) / 10 = 0.96. The later in the
  // song, the less one movement shifts the figure. Clamping n at 0 keeps the divisor at 1 or more.
  ongoingAccuracy = (value + ongoingAccuracy * n) / (n + 1);
  showAccuracy();
  if (data.id == Constants::SHORT_SONG_1) {
    // The exact comparison works because errors inside the tolerance were set to 0 above.
    if (error == 0)
      setPerfectMotionControlResult();
    else
      setGoodMotionControlResult();
  }
}

void ScrollingGameManager::showAccuracy() {
  // Truncated, not rounded: 0.967 shows as 96, and 100 is kept for a full score.
  if (engine::ui::CircularProgressBar* bar = accuracyProgressBar.get())
    bar->setValue(std::trunc(ongoingAccuracy * 100));
}

void ScrollingGameManager::scrollingNodeMissed(ScrollingNode& node, MotionDetector& detector) {
  // Must come before endGameAfter() sets gameOver, so that the miss that ends the game is the one
  // a continue starts from.
  if (!gameOver)
    lastFailedMotionControlBeat = node.beatNumber;
  if (detector.getAnalysisResult() == MovementAnalysisResult::RESULT_FAILED_INVERTED)
    setInvertedMotionControlResult();
  else
    setBadMotionControlResult();
  // The callback holds its own reference to the dot, which keeps it alive until the explosion is
  // over even if the row is dropped earlier.
  if (std::shared_ptr<ScrollingDot> dot = node.gridNode)
    dot->explodeFail(0.35f, [dot] { dot->removeFromParent(); });
  if (!gameOver) {
    // A flat tenth is taken off, with no weighting by beat: 0.96 becomes 0.86, and the result
    // stops at 0.
    ongoingAccuracy = std::max(0.0f, ongoingAccuracy - 0.1f);
    showAccuracy();
  }
  HeartInGameDisplay* hearts = heartDisplay.get();
  PlayerNode* figure = player();
  if (node.motionControl && node.motionControl->type == MotionControl::TYPE_UP) {
    // A missed upward move ends the game whatever hearts are left, even in can't-lose mode.
    if (figure)
      figure->redFlash(shouldRumble);
    if (hearts) {
      AudioNodeLibrary::playNewInstanceOfSoundEffect(SoundEffectId::LOSE_HEART, 1);
      hearts->removeAllHearts();
    }
    // Rows can go on closing during the delay before the controller is told. This check keeps a
    // second miss from scheduling another game over.
    if (!gameOver)
      endGameAfter(0.5f);
    return;
  }
  if (!hearts)
    return;  // without hearts a miss only costs accuracy
  if (!DebugFlags::cantLoseMode) {
    AudioNodeLibrary::playNewInstanceOfSoundEffect(SoundEffectId::LOSE_HEART, 1);
    hearts->removeOneHeart();
  }
  if (figure)
    figure->redFlash(shouldRumble);
  // Read after the heart was removed: going from 2 to 1 plays on, going from 1 to 0 ends the game.
  if (hearts->currentHearts > 0 || gameOver)
    return;
  endGameAfter(0.75f * currentBeatDuration);
}

// The game is lost now; the track freezes and the controller hears of it `seconds` later.
void ScrollingGameManager::endGameAfter(float seconds) {
  // The result is stored before the delay, so it is ready when manager->gameOver() runs. Setting
  // gameOver at once makes the movement handlers refuse input, while the scheduler's own flag
  // waits for the callback and the rows keep moving until then.
  CurrentLevel::hearts = 0;
  CurrentLevel::accuracy = ongoingAccuracy;
  gameOver = true;
  CoroutineUtils::AsyncAfter(seconds, [self = engine::Ref<ScrollingGameManager>(this)] {
    if (!self)
      return;
    self->scUIManager->gameOver = true;
    if (self->manager)
      self->manager->gameOver();
  });
}

// Repeats the checks of motionMade() instead of calling it, because the distance to the next entry
// and the entry itself have to be taken from the row before completeNode() handles it.
void ScrollingGameManager::upMotionTriggered(MotionDetector& detector, float /*value*/) {
  if (gameOver)
    return;
  ScrollingNode* row = scUIManager->nodeForDetector(&detector);
  if (!row || row->missed || row->completed)
    return;
  const int32_t beatsToNext = numberOfBeatsUntilNextMotionControlAfterDetector(detector);
  const std::shared_ptr<MotionControl> entry = row->motionControl;
  scUIManager->completeNode(row, currentAudioTime);
  const bool last = isLastMotionControl(entry.get());
  if (PlayerNode* figure = player())
    figure->bounce(Direction::UP);
  if (scrollingFTLEffect.alive())
    runLongRun(entry.get(), beatsToNext, last);
}

void ScrollingGameManager::runLongRun(const MotionControl* entry, int32_t beatsToNext, bool last) {
  // The effect lasts up to the next entry but at most 4 beats, unless the chart gives the move a
  // length of its own, which then wins even when it is longer.
  int32_t count = std::min(4, beatsToNext);
  if (entry && entry->length > 0)
    count = entry->length;
  engine::log("LL number of beats = " + std::to_string(count));
  // Ends a quarter of a beat early: 4 beats of 0.5 s give 3.75 * 0.5 = 1.875 s. The durations
  // below are fractions of this value.
  const float run = (static_cast<float>(count) - 0.25f) * currentBeatDuration;
  if (last) {
    engine::log("--> Special Last Up Node Effect!");
    overrideAudioTime = true;
    // Starting from the current judged time avoids a jump in the frames before the tween first
    // writes. With a run of 1.875 s the judged time then covers 5.625 s in 1.25 s, slowly at
    // first, and the level completes at its end.
    overrideAudioTimeValue = currentAudioTime;
    engine::tween::to(currentAudioTime, currentAudioTime + 3 * run, 2 * run / 3,
                      [this](float v) { overrideAudioTimeValue = v; })
        .setTarget(*this)
        .setEase(engine::Ease::IN_CUBIC)
        .onComplete([this] { levelIsComplete(); });
  } else {
    auto offset = [this](float x) { scUIManager->updateNodeOffsetForRatio(x); };
    // The ratio dips to -0.1 and then climbs to 1, in 0.2 + 0.5 = 0.7 of the run. It is meant for
    // the rows that markLongRun() flags as affected by the offset.
    engine::tween::sequence()
        .setTarget(*this)
        .append(engine::tween::to(0, -0.1f, run / 5, offset).setEase(engine::Ease::OUT_SINE))
        .append(engine::tween::to(-0.1f, 1, run / 2, offset).setEase(engine::Ease::OUT_SINE));
  }
  if (MainCamera* camera = mainCamera.get())
    camera->zoomInShakeZoomOut(2 * run / 3);
  GameScene* scene = currentScene.get();
  if (scene)
    scene->speedUpBackgroundScrollAnimated(run / 4);
  if (PlayerNode* figure = player()) {
    figure->shake(run);
    figure->lerpToColorAndBack(upColor, 0.75f * run);
  }
  // The caller has checked that the effect is alive; this call relies on that. The scene is held
  // as a Ref and tested again because it may be gone when the effect ends.
  scrollingFTLEffect->runFTLEffect(run, [scene = currentScene, run] {
    if (GameScene* alive = scene.get())
      alive->slowDownBackgroundScrollAnimated(run / 8);
  });
}

void ScrollingGameManager::levelIsComplete() {
  // Both the time tween of the last upward move and the scheduler's delegate call can lead here.
  // The flags let the level finish once, and not after a game over.
  if (gameOver || levelComplete)
    return;
  if (manager)
    manager->finishLineJustReached();
  HeartInGameDisplay* hearts = heartDisplay.get();
  // Without a heart display there is nothing to count, so the full number of lives is recorded.
  CurrentLevel::hearts = hearts ? hearts->currentHearts : Constants::DEFAULT_NUMBER_OF_LIVES;
  CurrentLevel::accuracy = ongoingAccuracy;
  const engine::Ref<ScrollingGameManager> self(this);
  // The outro starts after 1 s and the controller hears of the completion at 1.5 s. Both callbacks
  // test `self`, as the judge may be destroyed in the meantime.
  CoroutineUtils::AsyncAfter(1, [self] {
    if (!self)
      return;
    if (MainCamera* camera = self->mainCamera.get())
      camera->animateScrollingUIOut(2);
    if (PlayerNode* figure = self->player())
      figure->animateOut(0.25f);
    if (GameScene* scene = self->currentScene.get())
      scene->fadeToWhite(0.55f);
  });
  levelComplete = true;
  CoroutineUtils::AsyncAfter(1.5, [self] {
    if (self && self->manager)
      self->manager->levelComplete();
  });
}

void ScrollingGameManager::addDiamond() {
  if (manager)
    manager->addDiamond();
}

}  // namespace game
