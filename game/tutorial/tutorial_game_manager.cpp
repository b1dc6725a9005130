/*
 * Builds the run's chart, hands it with a borrowed beat track to a scheduler, and lengthens both
 * as targets are judged. setup() comes first: until it has finished, update() leaves the scheduler
 * alone. From then on beats, frame times and motion samples come in by separate calls; beats raise
 * the early-window flag and the opening of a target's window lowers it. Completion is recorded at
 * once but reported to the delegate only after a delay.
 */
#include "game/tutorial/tutorial_game_manager.h"

#include <string>
#include <utility>

#include "engine/audio/audio_tweens.h"
#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "game/foundation/coroutine_utils.h"
#include "game/gameplay/back_motion_detector.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/front_motion_detector.h"
#include "game/gameplay/left_motion_detector.h"
#include "game/gameplay/up_motion_detector.h"
#include "game/progress/game_progress.h"
#include "game/progress/settings/user_settings.h"
#include "game/songs/songs.h"

namespace game {

namespace {

engine::Ref<engine::SceneObject> cameraObject(const engine::Ref<MainCamera>& camera) {
  return camera ? engine::Ref<engine::SceneObject>(&camera->object()) : nullptr;
}

}  // namespace

// Settings are loaded before the rumble flag is read. The camera is taken from the member because
// the parameter has already been moved from.
TutorialGameManager::TutorialGameManager(engine::Ref<GameScene> scene,
                                         engine::Ref<MainCamera> camera, std::string id)
    : tutorialId(std::move(id)), mainCamera(std::move(camera)), currentScene(std::move(scene)) {
  UserSettings::initialize();
  Songs::initializeSynchronously();
  shouldRumble = UserSettings::rumble;
  scUIManager = std::make_unique<ScrollingUIManager>(this, cameraObject(mainCamera));
  createPermanentDetector();
}

TutorialGameManager::~TutorialGameManager() = default;

// The chosen options are kept in a field because beatUpdate() resets the detector with them again.
// Left-right has one permanent detector for the whole run, with strict checks disabled. An unknown
// id leaves the pointer null, so each use tests it.
void TutorialGameManager::createPermanentDetector() {
  permanentMotionDetectorOptions = Constants::DETECTOR_MODE_NORMAL;
  if (tutorialId == TUTORIAL_FRONT) {
    permanentMotionDetector = std::make_unique<FrontMotionDetector>(this);
  } else if (tutorialId == TUTORIAL_BACK) {
    permanentMotionDetector = std::make_unique<BackMotionDetector>(this);
  } else if (tutorialId == TUTORIAL_LEFT_RIGHT) {
    permanentMotionDetector = std::make_unique<LeftMotionDetector>(this);
    permanentMotionDetectorOptions = Constants::DETECTOR_MODE_DISABLE_STRICT_CHECKS;
  } else if (tutorialId == TUTORIAL_UP) {
    permanentMotionDetector = std::make_unique<UpMotionDetector>(this);
  }
  if (permanentMotionDetector)
    permanentMotionDetector->resetDetector(permanentMotionDetectorOptions, 1.0f);
}

// Left-right goes in pairs: indexes 0 and 1 are left, 2 and 3 right, 4 left again. The scene's
// hand picks its triggers in the same order, so the two must change together.
std::string TutorialGameManager::entryType(int32_t index) const {
  if (tutorialId != TUTORIAL_LEFT_RIGHT)
    return tutorialId;
  return index % 4 < 2 ? MotionControl::TYPE_LEFT : MotionControl::TYPE_RIGHT;
}

void TutorialGameManager::buildInitialChart(int32_t initialBeatCount) {
  motionControlData = std::make_shared<ScrollingMotionControlData>();
  // The up tutorial starts with a single target, and growChart() adds one more after each result.
  // The others start with 16: from beat 16 they fall on 16, 20 and so on to 76.
  const int32_t count = tutorialId == TUTORIAL_UP ? 1 : INITIAL_TARGETS;
  for (int32_t i = 0; i < count; ++i) {
    motionControlData->addMotionControl(std::make_shared<MotionControl>(
        initialBeatCount + BEATS_PER_TARGET * i, entryType(i), false, 0));
  }
}

// A missing track or beat gives 0, which a caller cannot tell from a beat at time zero.
float TutorialGameManager::beatTime(int32_t beat) const {
  const engine::rhythm::Beat* found = beatsTrack ? beatsTrack->beat(beat) : nullptr;
  return found ? static_cast<float>(found->timestamp) : 0;
}

void TutorialGameManager::setup(engine::rhythm::BeatTrack* track, int32_t initialBeatCount,
                                float bpm) {
  // The chart must exist before the scheduler's setup, which receives it.
  buildInitialChart(initialBeatCount);
  if (bpm > 0) {
    currentBPM = bpm;
    // At 100 beats per minute a beat lasts 0.6 seconds.
    currentBeatDuration = 60 / bpm;
  }
  beatsTrack = track;
  scUIManager->setup(beatsTrack, currentScene.get(), motionControlData, bpm);
  if (tutorialId != TUTORIAL_UP)
    scUIManager->fillEmptyBarsWithCountdown = true;
  if (motionControlData->numberOfEntries() > 0)
    layOutLeadIn();
  scUIManager->startFadeIn();
  if (GameScene* scene = currentScene.get()) {
    engine::SceneObject* results = scene->motionControlResults.get();
    motionControlResults = results ? results->getComponent<MotionControlResults>() : nullptr;
  }
  isSetup = true;
}

// The countdown on the three beats before the first target, then empty measures back to beat 1
// while they still fall after the music's first beat; the rows go in ascending order at the end.
void TutorialGameManager::layOutLeadIn() {
  firstMotionControlBeat = motionControlData->getFirstEntry()->beat;
  const float first = beatTime(firstMotionControlBeat);
  const float d = currentBeatDuration;
  for (int32_t n = 1; n <= 3; ++n) {
    scUIManager->addCountdownMeasure(n, firstMotionControlBeat - n,
                                     first - static_cast<float>(n) * d);
  }
  // With the first target on beat 8 at 4.8 s and 0.6 s beats, the countdown takes beats 7, 6 and
  // 5, down to 3.0 s. Empty measures then fill beats 4 to 1, at 2.4, 1.8, 1.2 and 0.6 s.
  float t = first - 3 * d;
  for (int32_t b = firstMotionControlBeat - 3; b > 1 && t >= d; --b) {
    t -= d;
    scUIManager->addEmptyMeasure(b - 1, t);
  }
  // Rows were added from the latest beat to the earliest, hence the reversal.
  scUIManager->reverseCurrentNodesArray();
}

void TutorialGameManager::beatUpdate(int32_t currentBeat, float bpm, float beatDuration) {
  currentBeatNumber = currentBeat;
  currentBPM = bpm;
  currentBeatDuration = beatDuration;
  scUIManager->currentBeatNumber = currentBeat;
  scUIManager->currentBeatDuration = beatDuration;
  // The first beat of each bar from beat 9 on: a move from now until the target's window opens
  // is too early.
  if (currentBeat > 7 && currentBeat % 4 == 1) {
    insideTheEarlyWindow = true;
    if (permanentMotionDetector)
      permanentMotionDetector->resetDetector(permanentMotionDetectorOptions, 1.0f);
  }
}

void TutorialGameManager::update(float time) {
  // The time is stored even while paused; only the scrolling and the scheduler stop.
  audioTime = time;
  if (paused)
    return;
  if (GameScene* scene = currentScene.get())
    scene->updateBackgroundScroll();
  if (isSetup)
    scUIManager->update(audioTime);
}

void TutorialGameManager::accelerometerUpdate(engine::Vec3 userAccel) {
  if (permanentMotionDetector)
    permanentMotionDetector->accelerometerUpdate(userAccel.x, userAccel.y, userAccel.z);
  // By index, holding each row: a report may complete rows.
  for (std::size_t i = 0; i < scUIManager->currentScrollingNodes.size(); ++i) {
    // The shared pointer keeps the row alive through its detector's report, and the size is read
    // again on each pass.
    const std::shared_ptr<ScrollingNode> node = scUIManager->currentScrollingNodes[i];
    if (const std::shared_ptr<MotionDetector> detector = node->motionDetector;
        detector && node->accelerometerEventsEnabled)
      detector->accelerometerUpdate(userAccel.x, userAccel.y, userAccel.z);
  }
}

std::shared_ptr<MotionControl> TutorialGameManager::getNextMotionControlForTutorial(
    float time) const {
  return scUIManager->getNextMotionControlForTutorial(time);
}

void TutorialGameManager::scrollingNodeWindowStart(ScrollingNode& /*node*/) {
  insideTheEarlyWindow = false;
}

// After every hit or miss: the chart gets its next targets and the beat track its beats, well
// ahead of the scheduler, so the practice never runs dry.
void TutorialGameManager::growChart(bool missed) {
  ++totalNumberOfNodes;
  const std::shared_ptr<MotionControl> last = motionControlData->getLastEntry();
  int32_t b = last ? last->beat : 0;
  if (tutorialId == TUTORIAL_UP) {
    // On beat 20 the next target goes to beat 32, leaving twelve beats to prepare.
    motionControlData->addMotionControl(
        std::make_shared<MotionControl>(currentBeatNumber + 12, MotionControl::TYPE_UP, false, 0));
    b = currentBeatNumber + 16;
    if (missed)
      scUIManager->disableNonTempNodesAfterBeatNumber(currentBeatNumber);
  } else if (totalNumberOfNodes % BEATS_PER_TARGET == 0) {
    // Every fourth result adds four targets: after a last beat of 76 come 80, 84, 88 and 92.
    // Restarting the index at 0 keeps the left-right pairs unbroken, as the chart grows by whole
    // groups of four.
    for (int32_t i = 0; i < 4; ++i) {
      motionControlData->addMotionControl(
          std::make_shared<MotionControl>(b + BEATS_PER_TARGET * (i + 1), entryType(i), false, 0));
    }
  }
  extendBeatTrack(b);
}

// Adds at most one block of 16 beats per call, so a short track catches up over several results.
// With 64 beats and b at 76, 92 are wanted: one call makes 80, the next 96. A zero beat length is
// refused because the tempo is derived by dividing by it.
void TutorialGameManager::extendBeatTrack(int32_t b) {
  if (!beatsTrack || beatsTrack->count() >= b + 16 || currentBeatDuration <= 0)
    return;
  // Copied, since the track grows while these values are in use. Index -1 makes an empty track
  // begin at beat 0.
  const engine::rhythm::Beat lastBeat =
      beatsTrack->empty() ? engine::rhythm::Beat{.index = -1} : beatsTrack->all().back();
  for (int k = 1; k <= 16; ++k) {
    beatsTrack->add({.index = lastBeat.index + k,
                     .timestamp = lastBeat.timestamp + k * static_cast<double>(currentBeatDuration),
                     .bpm = 60 / currentBeatDuration});
  }
}

void TutorialGameManager::tutorialComplete(float delay) {
  if (completionRecorded)
    return;
  completionRecorded = true;
  engine::log("Tutorial complete: " + tutorialId);
  engine::prefs().setInt(Constants::SETTINGS_BACK_FROM_LEVEL, 1);
  GameProgress::setTutorialCompleteForTier(Songs::getTierIdForTutorialId(tutorialId));
  if (engine::AudioSource* music = mainAudioSource.get())
    engine::fadeVolumeTo(*music, 0, 0.5f);
  // The run may be gone when the delay ends, so the callback holds a Ref and tests it. The
  // delegate is also looked up only then, so clearing it beforehand cancels the report.
  CoroutineUtils::AsyncAfter(delay, [self = engine::Ref<TutorialGameManager>(this)] {
    if (self && self->tutorialDelegate)
      self->tutorialDelegate->tutorialComplete();
  });
}

PlayerNode* TutorialGameManager::player() const {
  GameScene* scene = currentScene.get();
  return scene ? scene->player.get() : nullptr;
}

}  // namespace game
