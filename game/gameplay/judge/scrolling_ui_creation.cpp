// The scheduler's making of rows: the row of a beat, the dots and detectors of the chart entries
// due on it, the long-run rows after an upward move, and the lines and labels they show.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object_templates.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/foundation/asset_classes.h"
#include "game/foundation/asset_loader.h"
#include "game/gameplay/back_motion_detector.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/debug_flags.h"
#include "game/gameplay/front_motion_detector.h"
#include "game/gameplay/judge/scrolling_ui_manager.h"
#include "game/gameplay/left_motion_detector.h"
#include "game/gameplay/right_motion_detector.h"
#include "game/gameplay/up_motion_detector.h"
#include "game/visual/back_dot.h"
#include "game/visual/dimensions.h"
#include "game/visual/front_dot.h"
#include "game/visual/left_dot.h"
#include "game/visual/right_dot.h"
#include "game/visual/up_dot.h"

namespace game {

namespace {

// One song's closing waltz is charted so densely that every entry from this beat on is read as
// following the one before.
constexpr char DENSE_ENDING_SONG[] = "TheVindicatorWaltz";
constexpr int32_t DENSE_ENDING_BEAT = 256;

// An entry is off the beat when it is marked half and has a part above 0; a half entry with part 0
// still falls on the beat itself.
bool onTheBeat(const MotionControl& entry) {
  return !entry.half || entry.part == 0;
}

}  // namespace

float ScrollingUIManager::beatTime(int32_t beat) const {
  const engine::rhythm::Beat* found = beatsTrack ? beatsTrack->beat(beat) : nullptr;
  return found ? static_cast<float>(found->timestamp) : 0;
}

// The returned reference stays good while more rows are appended: the vector holds shared
// pointers, so its growth moves the pointers and not the rows. createRowsForBeat() depends on this
// when it keeps `row` while adding others.
ScrollingNode& ScrollingUIManager::appendNode(int32_t beat, float timestamp) {
  auto node = std::make_shared<ScrollingNode>();
  node->beatNumber = beat;
  node->timestamp = timestamp;
  currentScrollingNodes.push_back(node);
  return *node;
}

// Gives the row an extra offset equal to the whole look-ahead in seconds; 8 beats ahead at 0.5 s
// make 4 s.
void ScrollingUIManager::markLongRun(ScrollingNode& row) const {
  row.affectedByOffset = true;
  row.initialAddOffset = currentBeatDuration * static_cast<float>(numberOfBeatsAhead);
}

void ScrollingUIManager::createRowsForBeat(int32_t beat) {
  // Taken before any entry is scheduled, because an upward move raises the counter in insertDot().
  // The row of that move is thus still an ordinary one, and the long run starts with the next
  // beat.
  const int32_t longRun = waitingForLongLineCount;
  ScrollingNode& row = appendNode(beat, beatTime(beat));
  if (longRun >= 1)
    markLongRun(row);
  bool finish = false;
  bool entryOnBeat = false;
  const int count = motionControlData->numberOfEntries();
  const std::shared_ptr<MotionControl> first = motionControlData->getFirstEntry();
  // An entry whose beat came and went without being handled (beats skipped, or a resume too
  // close to the start) is shown late rather than left to hold back the whole chart.
  if (count > 0 && first->beat - numberOfBeatsAhead <= currentBeatNumber) {
    if (first->type == MotionControl::TYPE_FINISH) {
      engine::log("FINISH DOT REACHED");
      finishDotInserted = true;
      finish = true;
    } else {
      entryOnBeat = !first->half || first->part < 1;
    }
    // Fetched before removeFirstEntry(), which would shift the indexes.
    const std::shared_ptr<MotionControl> second =
        count > 1 ? motionControlData->getEntryAt(1) : nullptr;
    ScrollingNode* target = &row;
    // An entry off the beat gets a row of its own, so that `row` can still show the line of the
    // beat. The 0 passed as its time is replaced in scheduleEntry().
    if (first->part >= 1) {
      target = &appendNode(beat, 0);
      target->gridLine = makeLine(HALF_LINE_ELEMENT_TEMPLATE);
    }
    scheduleEntry(*target, first, longRun >= 1);
    motionControlData->removeFirstEntry();
    // Two entries may share a beat. Both are consumed in this call, the second on its own row, so
    // neither is left at the front to delay the chart.
    if (second && second->beat == first->beat) {
      ScrollingNode& pair = appendNode(beat, 0);
      pair.gridLine = makeLine(HALF_LINE_ELEMENT_TEMPLATE);
      scheduleEntry(pair, second, longRun >= 1);
      pair.halfBeatPart = 1;
      pair.halfBeat = true;
      motionControlData->removeFirstEntry();
    }
  }
  // During a long run the beat gets a second, temporary row. It follows the offset too but
  // receives no initialAddOffset, so it differs from the marked row by the whole look-ahead.
  if (longRun >= 1) {
    ScrollingNode& temporary = appendNode(beat, beatTime(beat));
    temporary.temporary = true;
    temporary.affectedByOffset = true;
    temporary.gridLine = makeLine(LINE_ELEMENT_TEMPLATE);
    // One step per beat made: an upward move on beat 64 that sets the counter to 8 makes beats 65
    // to 72 long-run beats, and beat 72 brings it back to 0.
    if (waitingForLongLineCount >= 1) {
      --waitingForLongLineCount;
      engine::log("Update: this.waitingForLongLineCount = " +
                  std::to_string(waitingForLongLineCount));
    }
  }
  if (entryOnBeat) {
    row.gridLine = makeLine(HALF_LINE_ELEMENT_TEMPLATE);
  } else if (fillEmptyBarsWithCountdown) {
    // Counts the beats to the next waiting entry: on beat 44 with the next entry on 48 the label
    // reads 4. Entries due now have already been removed above.
    row.label = makeCountdownLabel(motionControlData->getFirstEntry()->beat - beat);
    row.gridLine = makeLine(HALF_LINE_ELEMENT_TEMPLATE);
  } else {
    row.gridLine = makeLine(LINE_ELEMENT_TEMPLATE);
  }
  // Added besides the row's grid line. The finish entry has no dot and no detector, so this line
  // is what marks it on the track.
  if (finish) {
    engine::log("Adding FINISH LINE");
    row.finishLine = makeLine(LINE_ELEMENT_TEMPLATE);
  }
  if (DebugFlags::displayMeasureNumber)
    row.measureLabel = makeMeasureLabel(beat);
}

// The entry's time, its dot and its detector on `row`.
void ScrollingUIManager::scheduleEntry(ScrollingNode& row,
                                       const std::shared_ptr<MotionControl>& entry, bool longRun) {
  row.beatNumber = entry->beat;  // the handled beat itself, unless the entry came late
  row.halfBeat = entry->half;
  row.halfBeatPart = entry->part;
  // Part 1 lies half a beat after the beat: with the beat at 24 s, 0.5 s beats and an offset of
  // 0.02 s, the entry is timed at 24.27 s.
  const float halfBeats =
      entry->half ? static_cast<float>(entry->part) * 0.5f * currentBeatDuration : 0;
  entry->timestamp = beatTime(entry->beat) + entry->offset + halfBeats;
  row.timestamp = entry->timestamp;
  if (longRun)
    markLongRun(row);
  // Runs after the timestamp is written, since insertDot() copies the entry onto the row and
  // scoring reads the time from that copy.
  insertDot(row, *entry);
  setUpDetector(row, *entry);
}

// Gives the row its entry and its dot. A type without a dot, such as the finish, returns false and
// leaves row.motionControl empty, which other code takes to mean that there is no movement to
// judge.
bool ScrollingUIManager::insertDot(ScrollingNode& row, const MotionControl& entry) {
  const std::string& type = entry.type;
  const bool up = type == MotionControl::TYPE_UP;
  if (type == MotionControl::TYPE_FRONT || type == MotionControl::TYPE_DIAMOND || up) {
    row.maxPerspectiveAmount = 0.8f;
  } else if (type == MotionControl::TYPE_BACK) {
    row.maxPerspectiveAmount = 0.2f;
  } else if (type == MotionControl::TYPE_LEFT || type == MotionControl::TYPE_RIGHT) {
    row.maxPerspectiveAmount = 0.4f;
  } else {
    return false;
  }
  // The last upward move queues no long-run rows, because its effect runs the time forward to the
  // end of the level.
  if (up && !isLastMotionControl(&entry)) {
    const int32_t length = entry.length < 1 ? 8 : entry.length;
    // A missing length counts as 8 beats, and the run is at least as long as the look-ahead:
    // length 4 with 10 beats ahead adds 10. The value is added, so a run still in progress is
    // extended, not replaced.
    waitingForLongLineCount += std::max(length, numberOfBeatsAhead);
    engine::log("Setting waitingForLongLineCount to " + std::to_string(waitingForLongLineCount));
  }
  row.motionControl = std::make_shared<MotionControl>(entry.copy());
  engine::SceneObject* parent = parentObject.get();
  if (!parent)
    return true;  // judged without being drawn (no track to draw on)
  std::shared_ptr<ScrollingDot> dot;
  if (type == MotionControl::TYPE_BACK) {
    dot = std::make_shared<BackDot>(*parent);
  } else if (type == MotionControl::TYPE_LEFT) {
    dot = std::make_shared<LeftDot>(*parent);
  } else if (type == MotionControl::TYPE_RIGHT) {
    dot = std::make_shared<RightDot>(*parent);
  } else if (up) {
    dot = std::make_shared<UpDot>(*parent);
  } else {
    auto front = std::make_shared<FrontDot>(*parent);
    if (type == MotionControl::TYPE_DIAMOND)
      front->activateDiamond();
    dot = front;
  }
  // Starts with no size at the insertion height, so it stays invisible until it is scaled up.
  dot->setScale(0, 0);
  dot->setPosition(0, insertPositionY);
  row.gridNode = dot;
  return true;
}

// Chooses how strict the new detector is from the entry scheduled just before, so
// lastScrollingNode must still be that earlier row. `ratio` is an output and is written on every
// path.
int ScrollingUIManager::detectorOptions(const MotionControl& entry, float& ratio) const {
  ratio = 1;
  const MotionControl* previous =
      lastScrollingNode ? lastScrollingNode->motionControl.get() : nullptr;
  if (!previous)
    return Constants::DETECTOR_MODE_NORMAL;
  // Consecutive means close enough for one movement to run into the next: two entries on the same
  // beat, or an off-beat one followed by the next full beat. After beat 40 part 1, beat 41 part 0
  // qualifies and beat 41 part 1 does not.
  const bool consecutive =
      entry.beat == previous->beat ||
      (entry.beat == previous->beat + 1 && previous->part == 1 && onTheBeat(entry)) ||
      (songId == DENSE_ENDING_SONG && entry.beat >= DENSE_ENDING_BEAT);
  if (!consecutive)
    return Constants::DETECTOR_MODE_NORMAL;
  if (MotionControl::areSameType(previous->type, entry.type))
    return Constants::DETECTOR_MODE_DISABLE_STRICT_CHECKS;
  // A movement the opposite way may look like the recoil of the one before, so it gets the
  // higher-threshold mode with a ratio of 1.15.
  if (MotionControl::areOppositeType(previous->type, entry.type)) {
    ratio = 1.15f;
    return Constants::DETECTOR_MODE_HIGHER_THRESHOLD;
  }
  return Constants::DETECTOR_MODE_NORMAL;
}

void ScrollingUIManager::setUpDetector(ScrollingNode& row, const MotionControl& entry) {
  float ratio = 1;
  const int options = detectorOptions(entry, ratio);
  const std::string& type = entry.type;
  std::shared_ptr<MotionDetector> detector;
  if (type == MotionControl::TYPE_FRONT || type == MotionControl::TYPE_DIAMOND) {
    detector = std::make_shared<FrontMotionDetector>(
        uiDelegate ? uiDelegate->getFrontMotionDelegate() : nullptr);
  } else if (type == MotionControl::TYPE_BACK) {
    detector = std::make_shared<BackMotionDetector>(uiDelegate ? uiDelegate->getBackMotionDelegate()
                                                               : nullptr);
  } else if (type == MotionControl::TYPE_UP) {
    detector = std::make_shared<UpMotionDetector>(uiDelegate ? uiDelegate->getUpMotionDelegate()
                                                             : nullptr);
  } else if (type == MotionControl::TYPE_LEFT) {
    detector = std::make_shared<LeftMotionDetector>(uiDelegate ? uiDelegate->getLeftMotionDelegate()
                                                               : nullptr);
  } else if (type == MotionControl::TYPE_RIGHT) {
    detector = std::make_shared<RightMotionDetector>(
        uiDelegate ? uiDelegate->getRightMotionDelegate() : nullptr);
  }
  if (detector) {
    const float beat = currentBeatDuration;
    // Up to 0.5 s a beat the window reaches a third of a beat to either side, so 0.4 s gives 0.133
    // s. For longer beats it is half a beat for an upward move and a quarter for the others: 0.3 s
    // and 0.15 s at 0.6 s.
    const float halfWidth =
        beat <= 0.5f ? beat / 3 : beat * (type == MotionControl::TYPE_UP ? 0.5f : 0.25f);
    detector->resetDetector(options, ratio);
    detector->setExpectsThresholdUpdate(false);
    row.id = std::to_string(entry.beat) + "-" + std::to_string(entry.part);
    row.motionDetector = detector;
    // The judge's accelerometerUpdate() passes over the detector until this is switched on, so
    // movements made ahead of the window are not analysed.
    row.accelerometerEventsEnabled = false;
    const float previousEnd = lastScrollingNode ? lastScrollingNode->timestampEnd : 0;
    // Keeps a window from opening before the previous one has closed. After an upward move at 10 s
    // that closes at 10.3 s, an entry at 10.3 s would open at 10.15 s but is held back to 10.3 s.
    row.timestampStart = std::max(previousEnd, entry.timestamp - halfWidth);
    row.timestampEnd = entry.timestamp + halfWidth;
    row.expirationTimestamp = entry.timestamp + beat;
  }
  // Finds the shared pointer that owns `row`. It comes last because detectorOptions() and
  // previousEnd above need the earlier row, and it runs even for an entry without a detector.
  for (const auto& node : currentScrollingNodes) {
    if (node.get() == &row)
      lastScrollingNode = node;
  }
}

engine::Ref<engine::SceneObject> ScrollingUIManager::makeLine(const char* templatePath) {
  engine::SceneObject* object = engine::instantiate(templatePath, parentObject.get());
  if (!object)
    return {};
  // As wide as the short side of the screen but with a height of 0, so the line does not show
  // until it is scaled. The result is empty when the template cannot be instantiated.
  object->setLocalScale({static_cast<float>(AssetLoader::shortScreenDimension), 0, 1});
  object->setLocalPosition({0, insertPositionY, 100});
  return object;
}

namespace {

engine::SceneObject* makeLabel(engine::SceneObject* parent, const std::string& text,
                               float fontSize) {
  engine::SceneObject* object = engine::instantiate(COUNTDOWN_LABEL_TEMPLATE, parent);
  if (!object)
    return nullptr;
  if (auto* mesh = object->getComponent<engine::TextMesh>()) {
    mesh->setColor({1, 1, 1, 0.55f});
    mesh->setCharacterSize(0.1f);
    // The size is cut to a whole number, so 67.5 becomes 67.
    mesh->setFontSize(static_cast<int>(fontSize));
    mesh->setText(text);
    mesh->setSortingLayer("Pad");
    mesh->setSortingOrder(1);
  }
  return object;
}

}  // namespace

engine::Ref<engine::SceneObject> ScrollingUIManager::makeCountdownLabel(int32_t number) {
  // The two factors read different folder names and may both apply: a dot radius of 40 gives 60,
  // then 150 with the first and 187.5 with both.
  float fontSize = Dimensions::dotOuterRadius() * 1.5f;
  if (AssetLoader::newAssetSubfolderName == SUBFOLDER_2160)
    fontSize *= 2.5f;
  if (AssetLoader::assetSubfolderName == SUBFOLDER_IPHONE_6_PLUS)
    fontSize *= 1.25f;
  engine::SceneObject* label = makeLabel(parentObject.get(), std::to_string(number), fontSize);
  if (!label)
    return {};
  label->setLocalScale({0, 0, 1});
  label->setLocalPosition({0, insertPositionY, 100});
  return label;
}

engine::Ref<engine::SceneObject> ScrollingUIManager::makeMeasureLabel(int32_t beat) {
  float fontSize = Dimensions::dotOuterRadius() / 1.5f;
  if (AssetLoader::assetSubfolderName == SUBFOLDER_IPHONE_6_PLUS)
    fontSize *= 1.25f;
  engine::SceneObject* label = makeLabel(parentObject.get(), std::to_string(beat), fontSize);
  if (!label)
    return {};
  // The label is moved left and up by its own font size, converted from pixels to world units, so
  // it sits beside the middle of the row instead of on the dot.
  const float f = Dimensions::pixelToWorldCoordinates(fontSize);
  label->setLocalScale({0, 0, 1});
  label->setLocalPosition({-f, insertPositionY + f, 100});
  return label;
}

}  // namespace game
