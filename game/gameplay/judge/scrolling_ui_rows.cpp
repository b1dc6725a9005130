// The scheduler's per-frame placement of one row along the ramp, its timing window, and the
// removal pass that retires rows below the player.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/tween/tween.h"
#include "game/gameplay/debug_flags.h"
#include "game/gameplay/judge/scrolling_ui_manager.h"
#include "game/visual/dimensions.h"
#include "game/visual/scrolling_dot.h"

namespace game {

namespace {

// Writes the current x and z back with the new y, so a part keeps its horizontal place.
void setLocalY(engine::SceneObject& object, float y) {
  engine::Vec3 p = object.localPosition();
  p.y = y;
  object.setLocalPosition(p);
}

void setHeightScale(engine::SceneObject& object, float height) {
  engine::Vec3 s = object.localScale();
  s.y = height;
  object.setLocalScale(s);
}

void setSpriteAlpha(engine::SceneObject& object, float alpha) {
  if (auto* sprite = object.getComponent<engine::SpriteRenderer>())
    sprite->setAlpha(alpha);
}

void setTextAlpha(engine::SceneObject& object, float alpha) {
  if (auto* text = object.getComponent<engine::TextMesh>()) {
    engine::Color c = text->color();
    c.a = alpha;
    text->setColor(c);
  }
}

}  // namespace

// Draws everything from one distance c. d runs from near 0 at the insertion line to -1 at the
// player, where the scale s is 1.15. The alpha ramp is full from a third of the way down; at a
// fifth, with globalAlpha 1, it is 0.6 to the fourth power, about 0.13. The offset shifts only the
// drawing, not the timing window.
void ScrollingUIManager::placeNode(ScrollingNode& node, float audioTime) {
  placeWindow(node, audioTime);
  const float offset = node.affectedByOffset ? node.initialAddOffset - node.currentRemoveOffset : 0;
  const float c = distanceBelowInsertLine(node.timestamp + offset, audioTime);
  const float d = -c / rampHeight;
  const float s = -1.15f * d;
  const float alpha =
      node.disabled ? 0 : std::pow(globalAlpha * std::clamp(-3 * d, 0.0f, 1.0f), 4.0f);
  const float y = insertPositionY - c;
  placeDot(node, y, s, d, alpha);
  placeLine(node, y, s, alpha);
  placeFinishLine(node, y, s, alpha);
  placeLabel(node, y, s, alpha);
  if (DebugFlags::displayMeasureNumber)
    placeMeasureLabel(node, y);
}

// accelerometerEventsEnabled doubles as the memory that the start was reported, so the delegate
// hears it once per opening. A miss needs a time strictly after timestampEnd, and missed keeps it
// from repeating. If one frame jumps the whole window, say from 9.7 to 10.3 over 9.8 to 10.2, the
// start and the miss are both reported in this call, in that order.
void ScrollingUIManager::placeWindow(ScrollingNode& node, float audioTime) {
  if (!node.motionDetector)
    return;
  if (audioTime < node.timestampStart) {
    node.accelerometerEventsEnabled = false;
    return;
  }
  if (!node.accelerometerEventsEnabled && uiDelegate)
    uiDelegate->scrollingNodeWindowStart(node);
  node.accelerometerEventsEnabled = true;
  if (audioTime > node.timestampEnd && !node.completed && !node.missed) {
    node.missed = true;
    if (uiDelegate)
      uiDelegate->scrollingNodeMissed(node, *node.motionDetector);
  }
}

void ScrollingUIManager::placeDot(ScrollingNode& node, float y, float s, float d, float alpha) {
  ScrollingDot* dot = node.gridNode.get();
  if (!dot || !dot->sceneObject.alive())
    return;
  dot->setPosition(dot->sceneObject->localPosition().x, y);
  // The height has a squared term, so distant dots look flatter: s = 0.5 gives a height of 0.275,
  // s = 1.15 about 1.08.
  dot->setScale(s, 0.25f * s + 0.6f * s * s);
  dot->setAlpha(alpha);
  // The amount falls from nearly the maximum at the insertion line to 0 at the player; a quarter
  // of the way down it is 0.75 of the maximum.
  if (dot->usePerspectiveShader)
    dot->setPerspectiveAmount(node.maxPerspectiveAmount * std::clamp(d + 1, 0.0f, 1.0f));
  // Must follow the setAlpha above, which it overrides.
  if (y < playerPositionY - missedBeatDistance)
    dot->setAlpha(0);
}

void ScrollingUIManager::placeLine(ScrollingNode& node, float y, float s, float alpha) {
  engine::SceneObject* line = node.gridLine.get();
  if (!line)
    return;
  setLocalY(*line, y);
  // Past the player the line drops to half of globalAlpha and fades out over half of
  // missedBeatDistance; a quarter of that distance below, it has 0.25 of globalAlpha.
  if (y < playerPositionY) {
    const float fade =
        std::clamp(1 - (playerPositionY - y) / (0.5f * missedBeatDistance), 0.0f, 1.0f);
    setSpriteAlpha(*line, fade * 0.5f * globalAlpha);
  } else {
    setSpriteAlpha(*line, alpha);
  }
  // The floor of 3 holds while s is below 0.6, so distant lines do not become too thin.
  setHeightScale(*line, std::max(5 * s, 3.0f));
}

void ScrollingUIManager::placeFinishLine(ScrollingNode& node, float y, float s, float alpha) {
  engine::SceneObject* line = node.finishLine.get();
  if (!line)
    return;
  const float lineY = y - 0.3f * s;
  setLocalY(*line, lineY);
  // This height is reached before the retirement limit in retireParts, so the finish is normally
  // reported from here.
  if (lineY < playerPositionY - 0.5f * missedBeatDistance)
    finishReached();
  else
    setSpriteAlpha(*line, alpha);
  setHeightScale(*line, std::max(16 * s, 3.0f));
}

void ScrollingUIManager::finishReached() {
  // placeFinishLine calls this on every frame past the mark, and retireParts may call it too;
  // levelComplete lets only the first call report. It is set before the delegate is told, so a
  // nested call returns at once.
  if (gameOver || levelComplete)
    return;
  engine::log("-----> LEVEL COMPELTE");
  levelComplete = true;
  if (uiDelegate)
    uiDelegate->levelIsComplete();
}

void ScrollingUIManager::placeLabel(ScrollingNode& node, float y, float s, float alpha) {
  engine::SceneObject* label = node.label.get();
  if (!label)
    return;
  setLocalY(*label, y);
  label->setLocalScale({s, s, 1});
  if (y >= playerPositionY) {
    setTextAlpha(*label, alpha);
    return;
  }
  // The number leaves its row: it swells and fades on its own, then goes.
  engine::tween::localScale(*label, {8, 8, 1}, 0.25f).onComplete([label] { label->destroy(); });
  engine::tween::to(0.55f, 0, 0.25f, [label](float a) {
    setTextAlpha(*label, a);
  }).setTarget(*label);
  // Forgetting the label keeps the next frame from starting the tweens again and leaves its
  // destruction to the scale tween.
  node.label.reset();
}

void ScrollingUIManager::placeMeasureLabel(ScrollingNode& node, float y) {
  if (engine::SceneObject* label = node.measureLabel.get())
    setLocalY(*label, y + Dimensions::pixelToWorldCoordinates(Dimensions::dotOuterRadius() / 1.5f));
}

void ScrollingUIManager::removalPass() {
  removeIndexes.clear();
  for (std::size_t i = 0; i < currentScrollingNodes.size(); ++i) {
    ScrollingNode& node = *currentScrollingNodes[i];
    // Once the count has started it rises on every pass, and the short circuit skips retireParts
    // from then on. A row that starts in one pass is dropped nine passes later, when the count
    // reaches 10.
    if (node.removeCount > 0 || node.completed || retireParts(node))
      ++node.removeCount;
    if (node.removeCount >= REMOVE_AFTER_UPDATES)
      removeIndexes.push_back(static_cast<int32_t>(i));
  }
  // The indexes are ascending, so erasing from the back keeps the earlier ones valid: with 2 and
  // 5, erasing 5 first leaves row 2 in place.
  for (auto it = removeIndexes.rbegin(); it != removeIndexes.rend(); ++it)
    currentScrollingNodes.erase(currentScrollingNodes.begin() + *it);
}

// Removes the parts of `node` that are below the retirement height; true when any went.
bool ScrollingUIManager::retireParts(ScrollingNode& node) {
  const float limit = playerPositionY - missedBeatDistance;
  const auto below = [limit](const engine::Ref<engine::SceneObject>& part) {
    // The alive test must come first, since a part may never have been made or may already be
    // destroyed.
    return part.alive() && part->localPosition().y < limit;
  };
  bool went = false;
  if (node.gridNode && below(node.gridNode->sceneObject)) {
    node.gridNode->removeFromParent();
    went = true;
  }
  for (engine::Ref<engine::SceneObject>* part : {&node.gridLine, &node.label, &node.finishLine}) {
    if (!below(*part))
      continue;
    (*part)->destroy();
    went = true;
    if (part == &node.finishLine)
      finishReached();
  }
  if (DebugFlags::displayMeasureNumber && below(node.measureLabel)) {
    node.measureLabel->destroy();
    went = true;
  }
  return went;
}

}  // namespace game
