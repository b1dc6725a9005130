/*
 * Turns the song position into the judged time that the scheduler and the movement handlers share,
 * and lays out the rows around the start and a continue. setup() comes first: until it sets
 * isSetup, frameStep() moves just the background. After that, frameStep() stores the
 * latency-corrected currentAudioTime and passes it to scUIManager, while beatUpdate() keeps the
 * tempo current and accelerometerUpdate() feeds the rows' detectors. The working chart is shared
 * with the scheduler, which uses it up; resumeFromGameOver() cuts a new one from the original.
 */
#include "game/gameplay/judge/scrolling_game_manager.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/foundation/bt_helper.h"
#include "game/gameplay/constants.h"
#include "game/progress/settings/user_settings.h"

namespace game {

namespace {

engine::Ref<engine::SceneObject> cameraObject(const engine::Ref<MainCamera>& camera) {
  return camera ? engine::Ref<engine::SceneObject>(&camera->object()) : nullptr;
}

bool isShortSong(const std::string& id) {
  return id == Constants::SHORT_SONG_1 || id == Constants::SHORT_SONG_2 ||
         id == Constants::SHORT_SONG_3;
}

}  // namespace

ScrollingGameManager::ScrollingGameManager(engine::Ref<GameScene> scene,
                                           engine::Ref<MainCamera> camera, GameManager* gameManager,
                                           GameState* /*gameState*/)
    : mainCamera(std::move(camera)), manager(gameManager), currentScene(std::move(scene)) {
  // Reads the member mainCamera, not the parameter `camera`, which was moved from in the
  // initializer list above.
  scUIManager = std::make_unique<ScrollingUIManager>(this, cameraObject(mainCamera));
}

ScrollingGameManager::~ScrollingGameManager() = default;

void ScrollingGameManager::setup(const SongData& song, const ScrollingMotionControlData& chart,
                                 float bpm) {
  data = song;
  UserSettings::initialize();
  shouldRumble = UserSettings::rumble;
  engine::log("Setting up audio output latency");
  audioLatency = BTHelper::isAudioOutputUsingBluetooth() ? UserSettings::latency / 1000 : 0;
  engine::log("Audio Latency Set To: " + std::to_string(audioLatency));
  shouldQueryAudioTime = true;
  // Both are deep copies: the scheduler writes the times of the entries it schedules, and the
  // caller's chart must stay as it was for the next play.
  originalMotionControlData = chart.copy();
  // The scheduler holds this same object, not a further copy. It removes entries from the front as
  // it makes their rows, so this chart shrinks while the song plays.
  motionControlData = std::make_shared<ScrollingMotionControlData>(chart.copy());
  if (bpm > 0) {
    currentBPM = bpm;
    currentBeatDuration = 60 / bpm;
  }
  // rhythmPlayer has to be set before setup(), because the beat track is looked up just once,
  // here. The pointer is borrowed from the player's rhythm data. Without it beatTime() answers 0
  // for every beat.
  const engine::rhythm::RhythmPlayer* player = rhythmPlayer.get();
  beatsTrack = player && player->rhythmData() ? player->rhythmData()->beatTrack() : nullptr;
  scUIManager->songId = data.id;
  scUIManager->setup(beatsTrack, currentScene.get(), motionControlData, bpm);
  // An empty chart has no first entry to measure the lead-in against, so it gets no lead-in and no
  // countdown.
  if (motionControlData->numberOfEntries() > 0)
    layOutLeadIn();
  if (GameScene* scene = currentScene.get()) {
    engine::SceneObject* results = scene->motionControlResults.get();
    motionControlResults = results ? results->getComponent<MotionControlResults>() : nullptr;
  }
  // Opens frameStep() to the clock and the scheduler, so it is set after the chart, the beat track
  // and the lead-in rows are in place.
  isSetup = true;
  if (isShortSong(data.id))
    numberOfInvertedMovementsAllowed = 2;
  scUIManager->startFadeIn();
}

// Seconds of a beat in the music; 0 when there is no beat track or the track lacks that beat.
float ScrollingGameManager::beatTime(int32_t beat) const {
  const engine::rhythm::Beat* found = beatsTrack ? beatsTrack->beat(beat) : nullptr;
  return found ? static_cast<float>(found->timestamp) : 0;
}

// Separator lines from the song's start beat to the first entry, the countdown on the four beats
// before the start, and empty lines back to the beginning of the music.
void ScrollingGameManager::layOutLeadIn() {
  firstMotionControlBeat = motionControlData->getFirstEntry()->beat;
  const int32_t start = data.gameStartBeatNumber;
  const float startTime = beatTime(start);
  const float d = currentBeatDuration;
  // With a start beat of 12 and a first entry on beat 16 this adds beats 12 to 15. A first entry
  // on or before the start beat adds none.
  for (int32_t i = 0; i < firstMotionControlBeat - start; ++i)
    scUIManager->addEmptyMeasure(start + i, startTime + static_cast<float>(i) * d);
  // k counts backwards from the start: 1 sits one beat before it and 4 four beats before it, so
  // the player meets them as 4, 3, 2, 1.
  for (int32_t k = 1; k <= 4; ++k)
    scUIManager->addCountdownMeasure(k, start - k, startTime - static_cast<float>(k) * d);
  float t = startTime - 4 * d;
  // Steps back a beat at a time and stops before a time would turn negative. With the start beat
  // 12 at 6 s and 0.5 s beats, t begins at 4, so beats 7 down to 0 land at 3.5 s down to 0 s. The
  // loop ends because d is positive.
  for (int32_t beat = start - 5; t >= d; --beat) {
    t -= d;
    scUIManager->addEmptyMeasure(beat, t);
  }
}

void ScrollingGameManager::frameStep() {
  if (GameScene* scene = currentScene.get())
    scene->updateBackgroundScroll();
  if (!isSetup)
    return;
  // The clock is read even while the time is overridden, so it keeps following the music. The
  // override replaces the whole value, latency included.
  const float audioTime = readAudioTime();
  currentAudioTime = overrideAudioTime ? overrideAudioTimeValue : audioTime - audioLatency;
  scUIManager->update(currentAudioTime);
}

float ScrollingGameManager::readAudioTime() {
  const double now = engine::time().unscaledTime();
  const engine::rhythm::RhythmPlayer* player = rhythmPlayer.get();
  const double position = player ? player->time() : 0;
  // Waits for the music to really move: while the position is 0 the flag stays set and the time
  // stays 0. The first positive position anchors the clock to the current frame time, and later
  // calls advance from that anchor.
  if (shouldQueryAudioTime) {
    if (position <= 0)
      return 0;
    baseAudioTime = position;
    baseClockTime = now;
    clock.anchor(position, now);
    shouldQueryAudioTime = false;
    return static_cast<float>(position);
  }
  // A paused, stopped or absent player has no current position to offer, so -1 is passed in its
  // place.
  return static_cast<float>(clock.advance(now, player && player->isPlaying() ? position : -1));
}

void ScrollingGameManager::accelerometerUpdate(engine::Vec3 userAccel) {
  // By index, holding each detector: a report may complete rows.
  for (std::size_t i = 0; i < scUIManager->currentScrollingNodes.size(); ++i) {
    const std::shared_ptr<ScrollingNode> node = scUIManager->currentScrollingNodes[i];
    if (const std::shared_ptr<MotionDetector> detector = node->motionDetector;
        detector && node->accelerometerEventsEnabled)
      detector->accelerometerUpdate(userAccel.x, userAccel.y, userAccel.z);
  }
}

void ScrollingGameManager::beatUpdate(int32_t currentBeat, const GameState& gameState) {
  currentBeatNumber = currentBeat;
  const float duration = gameState.currentBeatDuration;
  // `duration > 0` also turns away NaN, and isfinite() turns away the infinity that 60 / 0 would
  // give.
  if (gameState.currentBPM > 0 && duration > 0 && std::isfinite(duration)) {
    currentBPM = gameState.currentBPM;
    currentBeatDuration = duration;
  } else {
    // A beat without a tempo would put every row at infinity: the last tempo holds.
    engine::log("ScrollingGameManager: beat " + std::to_string(currentBeat) +
                " has no tempo; keeping " + std::to_string(currentBPM) + " bpm");
  }
  scUIManager->currentBeatNumber = currentBeat;
  scUIManager->currentBeatDuration = currentBeatDuration;
}

// For a beat at 20 s with 0.5 s beats, label 1 goes one beat earlier at 19.5 s and label 4 four
// beats earlier at 18 s.
void ScrollingGameManager::addCountdownBefore(int32_t beat) {
  const float t = beatTime(beat);
  for (int32_t k = 1; k <= 4; ++k) {
    scUIManager->addCountdownMeasure(k, beat - k, t - static_cast<float>(k) * currentBeatDuration);
  }
}

// The music restarts from an earlier position, so the clock has to be anchored afresh. The running
// accuracy and the count of forgiven inversions carry over from before the game over.
int32_t ScrollingGameManager::resumeFromGameOver() {
  shouldQueryAudioTime = true;
  if (HeartInGameDisplay* hearts = heartDisplay.get()) {
    for (int i = 0; i < Constants::DEFAULT_NUMBER_OF_LIVES; ++i)
      hearts->addOneHeart();
  }
  // Holds the beat of the miss that ended the game: scrollingNodeMissed() stops writing it once
  // gameOver is set, so rows that close during the game-over delay do not move the restart point.
  const int32_t beat = lastFailedMotionControlBeat;
  gameOver = false;
  scUIManager->reset(beat);
  // Cut from the original, since the working chart has already lost the entries that became rows.
  // The scheduler still points at the old object and must be handed this one.
  motionControlData = std::make_shared<ScrollingMotionControlData>(
      originalMotionControlData.copyFromBeatNumber(beat));
  scUIManager->updateMotionControlData(motionControlData);
  if (motionControlData->numberOfEntries() > 0) {
    firstMotionControlBeat = motionControlData->getFirstEntry()->beat;
    addCountdownBefore(firstMotionControlBeat);
  }
  return beat;
}

void ScrollingGameManager::fakeMotionControl(const GameState& /*gameState*/) {
  for (std::size_t i = 0; i < scUIManager->currentScrollingNodes.size(); ++i) {
    const std::shared_ptr<ScrollingNode> node = scUIManager->currentScrollingNodes[i];
    // Passes over lines without an entry, rows whose detector is not yet switched on, and windows
    // that do not hold the judged time; both window ends count as inside.
    if (!node->motionDetector || !node->motionControl || !node->accelerometerEventsEnabled ||
        currentAudioTime < node->timestampStart || currentAudioTime > node->timestampEnd)
      continue;
    MotionDetector& detector = *node->motionDetector;
    const std::string& type = node->motionControl->type;
    if (type == MotionControl::TYPE_FRONT || type == MotionControl::TYPE_DIAMOND)
      frontMotionTriggered(detector, 0);
    else if (type == MotionControl::TYPE_BACK)
      backMotionTriggered(detector, 0);
    else if (type == MotionControl::TYPE_LEFT)
      leftMotionTriggered(detector, 0);
    else if (type == MotionControl::TYPE_RIGHT)
      rightMotionTriggered(detector, 0);
    else if (type == MotionControl::TYPE_UP)
      upMotionTriggered(detector, 0);
    else
      continue;
    // One call makes at most one movement, that of the earliest matching row in the list.
    return;
  }
}

// Looks forward from the detector's row to the next row that carries an entry: a move on beat 64
// followed by one on beat 72 gives 8. It sees just the rows already scheduled, not entries still
// waiting in the chart.
int32_t ScrollingGameManager::numberOfBeatsUntilNextMotionControlAfterDetector(
    const MotionDetector& detector) const {
  const auto& nodes = scUIManager->currentScrollingNodes;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i]->motionDetector.get() != &detector || !nodes[i]->motionControl)
      continue;
    for (std::size_t j = i + 1; j < nodes.size(); ++j) {
      if (nodes[j]->motionControl)
        return nodes[j]->motionControl->beat - nodes[i]->motionControl->beat;
    }
    break;
  }
  return 2;
}

// Compares with the original chart because the working one shrinks. The last movement is second to
// last there, as the finish entry closes the chart.
bool ScrollingGameManager::isLastMotionControl(const MotionControl* entry) const {
  return entry && originalMotionControlData.getSecondToLastEntry()->equals(*entry);
}

void ScrollingGameManager::setPerfectMotionControlResult() {
  if (MotionControlResults* results = motionControlResults.get())
    results->animateNextResult("perfect");
}

void ScrollingGameManager::setGoodMotionControlResult() {
  if (MotionControlResults* results = motionControlResults.get())
    results->animateNextResult("good");
}

void ScrollingGameManager::setBadMotionControlResult() {
  if (MotionControlResults* results = motionControlResults.get())
    results->animateNextResult("bad");
}

void ScrollingGameManager::setInvertedMotionControlResult() {
  if (MotionControlResults* results = motionControlResults.get())
    results->animateNextResult("inverted");
}

// Looked up at each use instead of being stored, so callers get null, and skip the figure's
// effects, once the scene is gone.
PlayerNode* ScrollingGameManager::player() const {
  GameScene* scene = currentScene.get();
  return scene ? scene->player.get() : nullptr;
}

}  // namespace game
