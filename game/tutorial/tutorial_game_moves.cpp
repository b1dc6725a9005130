// The practice run's reactions: a target's movement made, the too-early warning of the
// permanent detector, a hit scored and counted towards the pass condition, a miss, and the
// upward move's long run.
#include <cmath>

#include "engine/tween/tween.h"
#include "game/foundation/audio_node_library.h"
#include "game/tutorial/tutorial_game_manager.h"

namespace game {

// True means the movement belonged to the permanent detector and is dealt with, warning or not, so
// callers stop there. The detector is matched by address.
bool TutorialGameManager::handledAsPermanent(const MotionDetector& detector) {
  if (&detector != permanentMotionDetector.get())
    return false;
  if (insideTheEarlyWindow)
    tooEarly();
  return true;
}

// A row already missed or completed counts as no target, so a detector that fires again cannot
// score the same row twice.
ScrollingNode* TutorialGameManager::targetFor(MotionDetector& detector) {
  ScrollingNode* row = scUIManager->nodeForDetector(&detector);
  if (!row || row->missed || row->completed)
    return nullptr;
  return row;
}

// The shared gate of the movement handlers: true only when this call completed a row, so the
// figure reacts to hits alone. The permanent detector is ruled out before the row lookup, because
// it can only bring a warning.
bool TutorialGameManager::completeTargetOf(MotionDetector& detector) {
  if (handledAsPermanent(detector))
    return false;
  ScrollingNode* row = targetFor(detector);
  if (!row)
    return false;
  scUIManager->completeNode(row, audioTime);
  return true;
}

void TutorialGameManager::frontMotionTriggered(MotionDetector& detector, float /*value*/) {
  if (!completeTargetOf(detector))
    return;
  if (PlayerNode* figure = player()) {
    // One beat is 60 / BPM seconds, so this is a quarter of a beat: 0.125 s at 120 BPM.
    figure->frontBump(15 / currentBPM);
    figure->lerpToColorAndBack(frontColor, 0.5f);
  }
}

void TutorialGameManager::backMotionTriggered(MotionDetector& detector, float /*value*/) {
  if (!completeTargetOf(detector))
    return;
  if (PlayerNode* figure = player()) {
    figure->backBump(15 / currentBPM);
    figure->lerpToColorAndBack(backColor, 0.5f);
  }
}

void TutorialGameManager::leftMotionTriggered(MotionDetector& detector, float /*value*/) {
  if (!completeTargetOf(detector))
    return;
  if (PlayerNode* figure = player()) {
    figure->bounce(Direction::LEFT);
    figure->lerpToColorAndBack(leftColor, 0.5f);
  }
}

void TutorialGameManager::rightMotionTriggered(MotionDetector& detector, float /*value*/) {
  if (!completeTargetOf(detector))
    return;
  if (PlayerNode* figure = player()) {
    figure->bounce(Direction::RIGHT);
    figure->lerpToColorAndBack(rightColor, 0.5f);
  }
}

void TutorialGameManager::upMotionTriggered(MotionDetector& detector, float /*value*/) {
  if (!completeTargetOf(detector))
    return;
  if (PlayerNode* figure = player())
    figure->bounce(Direction::UP);
  // runUpEffect() uses scrollingFTLEffect without a check of its own, so this test must stay ahead
  // of it.
  if (scrollingFTLEffect.alive())
    runUpEffect();
}

// The track leaps ahead under the streaks, as in a song's long run, over four beats.
void TutorialGameManager::runUpEffect() {
  // With a beat of 0.5 s, d is 2 s: the track dips back for 0.4 s, leaps for 1 s and is done at
  // 1.4 s, before d is over.
  const float d = 4 * currentBeatDuration;
  auto offset = [this](float x) { scUIManager->updateNodeOffsetForRatio(x); };
  engine::tween::sequence()
      .setTarget(*this)
      .append(engine::tween::to(0, -0.1f, d / 5, offset).setEase(engine::Ease::OUT_SINE))
      .append(engine::tween::to(-0.1f, 1, d / 2, offset).setEase(engine::Ease::OUT_SINE));
  if (MainCamera* camera = mainCamera.get())
    camera->zoomInShakeZoomOut(2 * d / 3);
  if (GameScene* scene = currentScene.get())
    scene->speedUpBackgroundScrollAnimated(d / 4);
  if (PlayerNode* figure = player()) {
    figure->shake(d);
    figure->lerpToColorAndBack(upColor, 3 * d / 4);
  }
  // The callback keeps its own copy of the handle and tests it again, since the scene may be gone
  // when the run ends.
  scrollingFTLEffect->runFTLEffect(d, [scene = currentScene, d] {
    if (GameScene* alive = scene.get())
      alive->slowDownBackgroundScrollAnimated(d / 8);
  });
}

void TutorialGameManager::scrollingNodeCompleted(ScrollingNode& node, float timestamp) {
  AudioNodeLibrary::playNewInstanceOfSoundEffect(SoundEffectId::DIAMOND_PICKUP, 1);
  growChart(false);
  const float target = node.motionControl ? node.motionControl->timestamp : node.timestamp;
  // An eighth of a beat either side, edge included, is perfect: 0.0625 s with a beat of 0.5 s. Any
  // other completion is good, however far off.
  showResult(std::abs(timestamp - target) <= currentBeatDuration / 8 ? "perfect" : "good");
  ++completedMotionControls;
  if (tutorialId == TUTORIAL_LEFT_RIGHT && node.motionControl) {
    if (node.motionControl->type == MotionControl::TYPE_LEFT)
      ++completedMotionControlsLeft;
    else if (node.motionControl->type == MotionControl::TYPE_RIGHT)
      ++completedMotionControlsRight;
  }
  // The left-right lesson wants two of each side, so three lefts and one right do not pass
  // although they make four hits.
  if (tutorialId == TUTORIAL_UP) {
    if (completedMotionControls >= 2)
      tutorialComplete(2);
  } else if (tutorialId == TUTORIAL_LEFT_RIGHT) {
    if (completedMotionControlsLeft >= 2 && completedMotionControlsRight >= 2)
      tutorialComplete(0.75f);
  } else if (completedMotionControls >= 4) {
    tutorialComplete(0.75f);
  }
}

void TutorialGameManager::scrollingNodeMissed(ScrollingNode& /*node*/, MotionDetector& detector) {
  const bool inverted =
      detector.getAnalysisResult() == MovementAnalysisResult::RESULT_FAILED_INVERTED;
  showResult(inverted ? "inverted" : "bad");
  discardNextMessage = false;
  if (PlayerNode* figure = player())
    figure->redFlash(shouldRumble);
  growChart(true);
}

void TutorialGameManager::tooEarly() {
  discardNextMessage = true;
  showResult("too_early");
}

// A miss right after a too-early warning shows only the red flash: one word for one mistake.
void TutorialGameManager::showResult(const char* type) {
  // A string_view compares characters, where the bare pointers would compare addresses.
  const std::string_view word(type);
  // Only these two words are held back and use up the flag; the others are shown whatever it says.
  if ((word == "bad" || word == "inverted") && discardNextMessage) {
    discardNextMessage = false;
    return;
  }
  if (MotionControlResults* results = motionControlResults.get())
    results->animateNextResult(word);
}

}  // namespace game
