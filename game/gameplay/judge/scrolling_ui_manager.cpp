/*
 * Turns the audio clock and the beat counter into moving rows. setup must come first, because it
 * fixes the beat length and the ramp constants that distanceBelowInsertLine uses. An update then
 * places the uncompleted rows, creates rows when a new beat has come and runs the removal pass, in
 * that order; paused, gameOver and levelComplete each cut off part of this. Callers outside that
 * loop work on the same list of rows: completeNode marks a row and bursts its dot, reset empties
 * the list, and the remaining methods search, mark or reorder rows.
 */
#include "game/gameplay/judge/scrolling_ui_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/foundation/asset_loader.h"
#include "game/gameplay/debug_flags.h"
#include "game/progress/current_level.h"
#include "game/visual/dimensions.h"
#include "game/visual/front_dot.h"
#include "game/visual/game_scene.h"
#include "game/visual/left_dot.h"
#include "game/visual/right_dot.h"
#include "game/visual/up_dot.h"

namespace game {

ScrollingUIManager::ScrollingUIManager(ScrollingUIDelegate* delegate,
                                       engine::Ref<engine::SceneObject> parent)
    : uiDelegate(delegate), parentObject(std::move(parent)) {
  missedBeatDistance = Dimensions::pixelToWorldCoordinates(Dimensions::playerRadius() * 3);
}

ScrollingUIManager::~ScrollingUIManager() = default;

void ScrollingUIManager::setup(const engine::rhythm::BeatTrack* track, GameScene* currentScene,
                               std::shared_ptr<ScrollingMotionControlData> scrollMotionData,
                               float currentBPM) {
  motionControlData = std::move(scrollMotionData);
  // 120 beats per minute gives 0.5 seconds. The test also keeps a zero tempo out of the division.
  if (currentBPM > 0)
    currentBeatDuration = 60 / currentBPM;
  insertPositionY = AssetLoader::rampStartPositionY;
  playerPositionY =
      currentScene && currentScene->player ? currentScene->player->bottomPositionY : 0;
  rampHeight = std::abs(insertPositionY - playerPositionY);
  // rampHeight is a divisor here and in placeNode, so a height near zero must be replaced before
  // zMin is computed.
  if (rampHeight < 0.01f) {
    engine::log("ScrollingUIManager: the ramp has no height (is the screen measured?); using 1");
    rampHeight = 1;
  }
  zMin = 1 / rampHeight;
  zMax = Dimensions::pixelToWorldCoordinates(static_cast<float>(AssetLoader::longScreenDimension));
  // Chosen so that distanceBelowInsertLine returns rampHeight when timestamp equals audioTime: the
  // depth is then this same bracket, which cancels out. It needs the final rampHeight, zMin and
  // zMax.
  multiplicator = rampHeight * (zMin + ratioStart * (zMax - zMin));
  beatsTrack = track;
  if (motionControlData && motionControlData->numberOfEntries() > 0)
    firstMotionControlBeat = motionControlData->getFirstEntry()->beat;
}

// Depth shrinks linearly with the time left and the distance is its reciprocal, so rows speed up
// towards the player. With the default numbers and a 0.6 second beat, span is 2.4 seconds; a row
// due in 2.4 seconds has r = 40 + 75 = 115 and, where zMin is negligible, lies about 40/115, or
// 35%, of the way down. r reaches 0 at 1.28 seconds past the due time.
float ScrollingUIManager::distanceBelowInsertLine(float timestamp, float audioTime) const {
  const float span = currentBeatDuration * static_cast<float>(numberOfBeatsAhead - 4);
  const float r = ratioStart + ratioSpan * (timestamp - audioTime) / span;
  // Far below the player r falls through 0; the row is then simply very far down.
  const float depth = std::max(zMin + (zMax - zMin) * r, 1e-6f);
  return multiplicator / depth;
}

void ScrollingUIManager::update(float audioTime) {
  if (paused)
    return;
  // Game over freezes the rows where they are and, since placeNode also runs the timing windows,
  // stops the window and miss reports.
  if (!gameOver) {
    // By index: a delegate's report may append rows.
    for (std::size_t i = 0; i < currentScrollingNodes.size(); ++i) {
      // The copied shared pointer keeps the row alive through placeNode even if a delegate call
      // changes the list.
      const std::shared_ptr<ScrollingNode> node = currentScrollingNodes[i];
      if (!node->completed)
        placeNode(*node, audioTime);
    }
  }
  if (levelComplete)
    return;
  // While a chart is set and finishDotInserted is false, the rest runs at most once per beat
  // number, so the removal pass then counts beats, not frames. Otherwise it runs on every update
  // that gets this far.
  if (motionControlData && !finishDotInserted) {
    if (currentBeatNumber <= lastHandledBeatNumber)
      return;
    const int32_t beat = currentBeatNumber + numberOfBeatsAhead;
    if (beat < firstMotionControlBeat)
      return;
    createRowsForBeat(beat);
    lastHandledBeatNumber = currentBeatNumber;
  }
  removalPass();
}

// globalAlpha starts at 0, which keeps rows invisible until this runs. At 0.6 seconds a beat the
// fade takes 3.6 seconds.
void ScrollingUIManager::startFadeIn() {
  engine::tween::to(0, 1, 6 * currentBeatDuration, [this](float a) {
    globalAlpha = a;
  }).setTarget(*this);
}

void ScrollingUIManager::addEmptyMeasure(int32_t beatNumber, float timestamp) {
  ScrollingNode& node = appendNode(beatNumber, timestamp);
  node.gridLine = makeLine(LINE_ELEMENT_TEMPLATE);
}

void ScrollingUIManager::addCountdownMeasure(int32_t countdownNumber, int32_t beatNumber,
                                             float timestamp) {
  ScrollingNode& node = appendNode(beatNumber, timestamp);
  node.gridLine = makeLine(HALF_LINE_ELEMENT_TEMPLATE);
  node.label = makeCountdownLabel(countdownNumber);
}

void ScrollingUIManager::reset(int32_t atBeatNumber) {
  for (const auto& node : currentScrollingNodes)
    destroyParts(*node);
  lastScrollingNode.reset();
  currentScrollingNodes.clear();
  // The old chart's remaining entries must not reach the rebuilt track: the delegate gives the
  // new one.
  motionControlData.reset();
  gameOver = false;
  finishDotInserted = false;
  currentBeatNumber = 0;
  // Restarting at beat 20 gives 12 here and 11 as the last handled beat, so with a new chart the
  // earliest rows update makes are those of beat 20, when currentBeatNumber reaches 12. The clamp
  // covers restarts before beat 8.
  const int32_t beat = std::max(0, atBeatNumber - numberOfBeatsAhead);
  lastHandledBeatNumber = beat - 1;
  firstMotionControlBeat = beat;
  waitingForLongLineCount = 0;
  update(0);
}

void ScrollingUIManager::destroyParts(ScrollingNode& node) {
  if (node.gridNode)
    node.gridNode->removeFromParent();
  for (engine::Ref<engine::SceneObject>* part :
       {&node.gridLine, &node.finishLine, &node.label, &node.measureLabel}) {
    if (engine::SceneObject* object = part->get())
      object->destroy();
  }
}

ScrollingNode* ScrollingUIManager::completeNode(ScrollingNode* node, float timestamp) {
  if (!node)
    return nullptr;
  // From here on update no longer places the row, and removalPass counts it towards removal.
  node->completed = true;
  if (uiDelegate)
    uiDelegate->scrollingNodeCompleted(*node, timestamp);
  // Taking the dot out of the row leaves it to its burst: placement and retirement no longer find
  // it, and a second call cannot count the diamond again. The delegate was told first, so it still
  // saw the dot in the row.
  if (std::shared_ptr<ScrollingDot> dot = std::exchange(node->gridNode, nullptr)) {
    auto* front = dynamic_cast<FrontDot*>(dot.get());
    if (front && front->isDiamond()) {
      if (uiDelegate)
        uiDelegate->addDiamond();
      CurrentLevel::diamonds += 1;
    }
    auto remove = [dot] { dot->removeFromParent(); };
    if (auto* up = dynamic_cast<UpDot*>(dot.get())) {
      const int32_t length = node->motionControl ? node->motionControl->length : 0;
      // Length 4 at 0.6 seconds a beat gives 1.8 seconds; a row without an entry, or a length
      // below 1, gives two beats.
      const float duration = length < 1 ? 2 * currentBeatDuration
                                        : currentBeatDuration * 0.75f * static_cast<float>(length);
      up->explode(duration, remove);
    } else {
      const Direction direction = dynamic_cast<LeftDot*>(dot.get())    ? Direction::LEFT
                                  : dynamic_cast<RightDot*>(dot.get()) ? Direction::RIGHT
                                                                       : Direction::NONE;
      dot->explode(0.5f, direction, remove);
    }
  }
  // The row is no longer placed, so its line would otherwise stand still on the ramp.
  if (engine::SceneObject* line = node->gridLine.get())
    line->destroy();
  if (engine::SceneObject* label = node->measureLabel.get();
      label && DebugFlags::displayMeasureNumber)
    label->destroy();
  return node;
}

ScrollingNode* ScrollingUIManager::nodeForDetector(const MotionDetector* detector) {
  for (const auto& node : currentScrollingNodes) {
    // Without the null test, a null detector would match the first row that has no detector.
    if (detector && node->motionDetector.get() == detector)
      return node.get();
  }
  return nullptr;
}

ScrollingNode* ScrollingUIManager::getScrollingNodeAt(int index) {
  if (index < 0 || index >= getScrollingNodeCount())
    return nullptr;
  return currentScrollingNodes[static_cast<std::size_t>(index)].get();
}

std::shared_ptr<MotionControl> ScrollingUIManager::getNextMotionControlForTutorial(
    float audioTime) const {
  for (const auto& node : currentScrollingNodes) {
    // With a 0.6 second beat, a row at 10.0 seconds matches from 9.4 to 10.0, whether or not it is
    // already completed.
    if (node->motionControl && node->timestamp - currentBeatDuration <= audioTime &&
        audioTime <= node->timestamp)
      return node->motionControl;
  }
  return nullptr;
}

bool ScrollingUIManager::isLastMotionControl(const MotionControl* entry) const {
  return entry && motionControlData && motionControlData->getSecondToLastEntry()->equals(*entry);
}

void ScrollingUIManager::updateNodeOffsetForRatio(float ratio) {
  // With eight beats of 0.6 seconds, a ratio of 0.25 gives 1.2 seconds. placeNode takes this off
  // the row's time for drawing, while placeWindow keeps the unshifted times.
  const float offset = currentBeatDuration * static_cast<float>(numberOfBeatsAhead) * ratio;
  for (const auto& node : currentScrollingNodes) {
    if (node->affectedByOffset)
      node->currentRemoveOffset = offset;
  }
}

void ScrollingUIManager::updateMotionControlData(
    std::shared_ptr<ScrollingMotionControlData> chart) {
  motionControlData = std::move(chart);
}

void ScrollingUIManager::disableNonTempNodesAfterBeatNumber(int32_t beatNumber) {
  for (const auto& node : currentScrollingNodes) {
    // placeWindow does not read disabled, so the windows of these rows still open and their misses
    // are still reported.
    if (node->beatNumber >= beatNumber && !node->temporary)
      node->disabled = true;
  }
}

void ScrollingUIManager::reverseCurrentNodesArray() {
  // nodeForDetector and getNextMotionControlForTutorial return the first match, so a reversal can
  // change their answer.
  std::reverse(currentScrollingNodes.begin(), currentScrollingNodes.end());
}

void ScrollingUIManager::printCurrentScrollingNodes() const {
  std::string text = "Current Nodes = { ";
  for (std::size_t i = 0; i < currentScrollingNodes.size(); ++i) {
    const ScrollingNode& node = *currentScrollingNodes[i];
    text += (i ? ", " : "") + std::string("(#") + std::to_string(node.beatNumber) + ", " +
            std::to_string(node.timestamp) + ")";
  }
  engine::log(text + "};");
}

}  // namespace game
