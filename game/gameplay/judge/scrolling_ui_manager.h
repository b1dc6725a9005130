// ScrollingUIManager: the scheduler of the scrolling track. On every beat it creates the row of
// the beat eight beats ahead (with the dot and detector of a chart entry due then); on every
// frame it places every row in perspective from the audio time, opens and closes the timing
// windows, reports window starts, misses and the finish to its delegate, and retires the rows
// that have gone below the player. It scores nothing. Start at update(); the placement of one
// row is in scrolling_ui_rows.cpp, the making of rows in scrolling_ui_creation.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/rhythm/rhythm_data.h"
#include "game/gameplay/motion_control.h"
#include "game/gameplay/scrolling_motion_control_data.h"
#include "game/gameplay/scrolling_node.h"
#include "game/gameplay/scrolling_ui_delegate.h"

namespace game {

class GameScene;

/// The object templates of the track: a full separator line (and the finish line), the line
/// drawn with a dot or a countdown number, and a world-space text label.
inline constexpr char LINE_ELEMENT_TEMPLATE[] = "Prefabs/LineElement";
inline constexpr char HALF_LINE_ELEMENT_TEMPLATE[] = "Prefabs/HalfLineElement";
inline constexpr char COUNTDOWN_LABEL_TEMPLATE[] = "Prefabs/CountdownLabel";

class ScrollingUIManager : public engine::Living {
 public:
  /// Rows are kept this many updates after they become removable before they are dropped.
  static constexpr int32_t REMOVE_AFTER_UPDATES = 10;

  /// `delegate` (not owned) receives the reports and must outlive the scheduler; every dot,
  /// line and label is made under `parentObject` (in a game: the main camera's object).
  ScrollingUIManager(ScrollingUIDelegate* delegate, engine::Ref<engine::SceneObject> parentObject);
  ~ScrollingUIManager() override;
  ScrollingUIManager(const ScrollingUIManager&) = delete;
  ScrollingUIManager& operator=(const ScrollingUIManager&) = delete;

  /// Takes the working chart (consumed front-first, entries written as they are scheduled), the
  /// beat track (seconds of song audio; not owned, it must outlive the scheduler) and the tempo
  /// (beats per minute; 0 or less keeps the beat length), and computes the ramp's geometry from
  /// the asset loader and `currentScene`'s player figure (none: the player at the scene's origin).
  void setup(const engine::rhythm::BeatTrack* beatsTrack, GameScene* currentScene,
             std::shared_ptr<ScrollingMotionControlData> scrollMotionData, float currentBPM);
  /// The per-frame step at `audioTime` seconds of song audio.
  void update(float audioTime);
  /// Fades the whole track in over six beats.
  void startFadeIn();
  /// A row with a separator line at `timestamp` seconds.
  void addEmptyMeasure(int32_t beatNumber, float timestamp);
  /// A row with a half line and the countdown number `countdownNumber`.
  void addCountdownMeasure(int32_t countdownNumber, int32_t beatNumber, float timestamp);
  /// Clears the track so that it restarts at `atBeatNumber` (a continue after game over).
  void reset(int32_t atBeatNumber);
  /// The movement of `node` was made at `timestamp` seconds: the row completes, its dot bursts.
  /// Returns `node`.
  ScrollingNode* completeNode(ScrollingNode* node, float timestamp);
  /// The first row judged by `detector`, or nullptr. Valid until the next update or reset.
  ScrollingNode* nodeForDetector(const MotionDetector* detector);
  int getScrollingNodeCount() const { return static_cast<int>(currentScrollingNodes.size()); }
  /// The row at `index` in list order, or nullptr outside the list. Valid until the next update.
  ScrollingNode* getScrollingNodeAt(int index);
  /// The entry of the first row whose time t has t - one beat <= `audioTime` <= t; else null.
  std::shared_ptr<MotionControl> getNextMotionControlForTutorial(float audioTime) const;
  /// True when `entry` is the working chart's second-to-last entry (the last movement).
  bool isLastMotionControl(const MotionControl* entry) const;
  /// The long-run animation: rows drawn with the offset take `ratio` × the look-ahead span off.
  void updateNodeOffsetForRatio(float ratio);
  /// Replaces the working chart.
  void updateMotionControlData(std::shared_ptr<ScrollingMotionControlData> chart);
  /// Rows from `beatNumber` on that are not temporary are drawn transparent.
  void disableNonTempNodesAfterBeatNumber(int32_t beatNumber);
  void reverseCurrentNodesArray();
  /// Logs the rows' beats and times.
  void printCurrentScrollingNodes() const;

  /// How far down the ramp a row at `timestamp` is at `audioTime` (world units below the
  /// insertion line): the ramp's height exactly when the two are equal.
  float distanceBelowInsertLine(float timestamp, float audioTime) const;

  ScrollingUIDelegate* uiDelegate = nullptr;
  std::string songId;
  engine::Ref<engine::SceneObject> parentObject;
  float zMin = 0;
  float zMax = 0;
  float multiplicator = 5000;
  float ratioStart = 40;
  float ratioSpan = 75;
  float rampHeight = 0;              ///< world units, insertion line to player
  float currentBeatDuration = 0.6f;  ///< seconds
  int32_t currentBeatNumber = 0;     ///< the beat most recently played
  bool fillEmptyBarsWithCountdown = false;
  int32_t lastHandledBeatNumber = -1;
  int32_t firstMotionControlBeat = 0;
  float playerPositionY = 0;     ///< world units
  float insertPositionY = 0;     ///< world units
  float missedBeatDistance = 0;  ///< world units below the player before a row goes
  /// The row of the last entry scheduled; kept alive after the row leaves the list.
  std::shared_ptr<ScrollingNode> lastScrollingNode;
  const engine::rhythm::BeatTrack* beatsTrack = nullptr;
  /// The live rows in creation order.
  std::vector<std::shared_ptr<ScrollingNode>> currentScrollingNodes;
  std::shared_ptr<ScrollingMotionControlData> motionControlData;
  std::vector<int32_t> removeIndexes;
  bool finishDotInserted = false;
  int32_t numberOfBeatsAhead = 8;
  int32_t waitingForLongLineCount = 0;
  float globalAlpha = 0;
  bool gameOver = false;
  bool paused = false;
  bool levelComplete = false;

 private:
  // Placement of one row (scrolling_ui_rows.cpp).
  void placeNode(ScrollingNode& node, float audioTime);
  void placeWindow(ScrollingNode& node, float audioTime);
  void placeDot(ScrollingNode& node, float y, float s, float d, float alpha);
  void placeLine(ScrollingNode& node, float y, float s, float alpha);
  void placeFinishLine(ScrollingNode& node, float y, float s, float alpha);
  void placeLabel(ScrollingNode& node, float y, float s, float alpha);
  void placeMeasureLabel(ScrollingNode& node, float y);
  void removalPass();
  bool retireParts(ScrollingNode& node);
  void finishReached();
  void destroyParts(ScrollingNode& node);

  // Making rows (scrolling_ui_creation.cpp).
  void createRowsForBeat(int32_t beat);
  ScrollingNode& appendNode(int32_t beat, float timestamp);
  void scheduleEntry(ScrollingNode& row, const std::shared_ptr<MotionControl>& entry, bool longRun);
  bool insertDot(ScrollingNode& row, const MotionControl& entry);
  void setUpDetector(ScrollingNode& row, const MotionControl& entry);
  int detectorOptions(const MotionControl& entry, float& ratio) const;
  void markLongRun(ScrollingNode& row) const;
  float beatTime(int32_t beat) const;
  engine::Ref<engine::SceneObject> makeLine(const char* templatePath);
  engine::Ref<engine::SceneObject> makeCountdownLabel(int32_t number);
  engine::Ref<engine::SceneObject> makeMeasureLabel(int32_t beat);
};

}  // namespace game
