/*
 * Takes a game from choosing a song to running music, with start() doing the immediate setup and a
 * routine doing the slow part. The judge is created first, then the song record is copied and its
 * audio load begun, and only then are the music handlers registered. waitForAnalysis() later
 * finishes the load, prepares the analysis and chart, waits for enough progress and starts the
 * music and the judge. A missing song or clip ends this path early in leaveForMenu().
 */
#include "game/gameplay/controller/game_view_controller.h"

#include <sstream>

#include "engine/core/app.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/services/services.h"
#include "engine/storage/preference_store.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/judge/scrolling_game_manager.h"
#include "game/progress/current_level.h"
#include "game/progress/user_data.h"
#include "game/songs/song_data_mapper.h"
#include "game/songs/songs.h"
#include "game/visual/game_scene.h"
#include "game/visual/main_camera.h"

namespace game {

namespace {

// Audio decoded per frame while the song loads, in seconds of the device's clock: the intro
// keeps its frame rate on a slow phone.
constexpr double DECODE_SECONDS_PER_FRAME = 0.006;
constexpr float DEFAULT_TEMPO = 100;
constexpr char MAIN_MENU[] = "MainMenu";

// Default stream formatting keeps log lines short: 0.5 prints as 0.5, where std::to_string would
// give 0.500000.
std::string number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// ScrollingGameManager, and destroying the unique_ptr to it needs the complete type.
GameViewController::GameViewController() = default;
GameViewController::~GameViewController() = default;

std::string GameViewController::chooseSongId() {
  if (!CurrentLevel::songId.empty()) {
    UserData::setLastPlayedLevel(CurrentLevel::songId);
    return CurrentLevel::songId;
  }
  // The fallback is returned without being stored; only an id set in CurrentLevel updates the last
  // played level.
  const std::string last = UserData::getLastPlayedLevel();
  return last.empty() ? Constants::SHORT_SONG_1 : last;
}

const SongData* GameViewController::songRecordFor(const std::string& songId) {
  Songs::initializeSynchronously();
  if (const SongData* song = Songs::getSongDataBySongId(songId))
    return song;
  const SongTier* tier = Songs::getTierCount() > 0 ? Songs::getTierAt(0) : nullptr;
  const SongData* first =
      tier && !tier->songIds.empty() ? Songs::getSongDataBySongId(tier->songIds.front()) : nullptr;
  engine::log("GameViewController: the catalogue has no song \"" + songId + "\"; playing " +
              (first ? "\"" + first->id + "\" instead" : "nothing, the catalogue is empty"));
  return first;
}

void GameViewController::addBeatTrack(engine::rhythm::RhythmData& data, float start,
                                      float beatDuration, int32_t numberOfBeats) {
  engine::rhythm::BeatTrack& track = data.AddBeatTrack();
  engine::log("Creating Beat Track from start = " + number(start) +
              ", beatDuration = " + number(beatDuration));
  // Each time is computed from the index instead of summed, so rounding errors do not build up. A
  // start of 1 and a duration of 0.5 put beat 3 at 2.5 s with 120 bpm. A count of zero leaves the
  // new track empty.
  for (int32_t i = 0; i < numberOfBeats; ++i)
    track.add({.index = i,
               .timestamp = start + static_cast<double>(i) * beatDuration,
               .bpm = 60 / beatDuration});
}

void GameViewController::addCustomBeatTrack(SongData& song, engine::rhythm::RhythmData& data) {
  // Replaced before the division below, which a tempo of 0 would break. At 120 the beats lie 0.5 s
  // apart.
  if (song.customBeatTrackBPM == 0)
    song.customBeatTrackBPM = DEFAULT_TEMPO;
  addBeatTrack(data, song.customBeatTrackStartTime, 60 / song.customBeatTrackBPM,
               song.customBeatTrackNumberOfBeats);
}

void GameViewController::updateBeatTrackWithMotionControls(engine::rhythm::BeatTrack& track,
                                                           const ScrollingMotionControlData& data) {
  // Both are in order: one walk over the two together.
  int entry = 0;
  const int entries = data.numberOfEntries();
  for (engine::rhythm::Beat& beat : track.all()) {
    // Entries behind the current beat are skipped for good, so both sequences must ascend. With
    // entries on beats 4, 4 and 7, beat 4 matches the first, beat 5 steps over both fours, and
    // nothing matches again until beat 7.
    while (entry < entries && data.getEntryAt(entry)->beat < beat.index)
      ++entry;
    beat.hasMotionControl = entry < entries && data.getEntryAt(entry)->beat == beat.index;
  }
}

float GameViewController::startingTempo(const engine::rhythm::BeatTrack* track) {
  if (!track || track->empty())
    return DEFAULT_TEMPO;
  const auto beats = track->all();
  return beats[beats.size() >= 8 ? 7 : 0].bpm;
}

void GameViewController::start() {
  createJudge();
  engine::Input& input = engine::input();
  if (input.gyroscopeAvailable()) {
    input.setGyroscopeEnabled(true);
    gyroscope = true;
  }
  placeFireworks();
  if (uiCanvas)
    uiCanvas->setAlpha(1);
  gameState.playerLevel =
      static_cast<PlayerLevel>(engine::prefs().getInt(Constants::SETTINGS_CURRENT_PLAYER_LEVEL, 1));
  if (currentScene)
    currentScene->setup();
  // On failure no handler is registered and no routine starts, so the scene stays idle while any
  // menu change takes effect.
  if (!loadSong())
    return;
  if (hasFigure())
    currentScene->player->startAtBottomPosition();
  registerHandlers();
  startGame();
}

void GameViewController::createJudge() {
  // The judge receives gameState by address, before start() has read the player level into it.
  scGameManager =
      std::make_unique<ScrollingGameManager>(currentScene, mainCamera, this, &gameState);
  // Nobody touches the screen during a song: it must not dim.
  engine::services().setKeepScreenOn(true);
  scGameManager->accuracyProgressBar = accuracyProgressBar;
  scGameManager->heartDisplay = heartDisplay;
  scGameManager->scrollingFTLEffect = scrollingFTLEffect;
}

void GameViewController::placeFireworks() {
  const engine::Camera* camera = mainCamera ? mainCamera->mainCamera.get() : nullptr;
  if (!camera)
    return;
  // Everything scales with the camera's half height, so the layout holds at any view size. A value
  // of 9 gives x of -4.95 and 4.95, y of -2 and a scale of 2.25.
  const float h = camera->orthographicSize();
  auto place = [h](engine::ParticleSystem* fireworks, float x) {
    if (!fireworks)
      return;
    engine::SceneObject& object = fireworks->object();
    object.setLocalPosition({x, -h / 4.5f, object.localPosition().z});
    object.setLocalScale({h / 4, h / 4, h / 4});
  };
  place(fireworksLeft.get(), -0.55f * h);
  place(fireworksRight.get(), 0.55f * h);
}

bool GameViewController::loadSong() {
  const SongData* record = songRecordFor(chooseSongId());
  if (!record) {
    leaveForMenu("there is no song to play");
    return false;
  }
  // A copy, because addCustomBeatTrack() may write a default tempo into it and the catalogue's
  // record must stay unchanged.
  songData = *record;
  // chooseSongId() has already stored the requested id, so a substitute has to overwrite it. This
  // must run before the assignment below, which makes the two ids equal.
  if (!CurrentLevel::songId.empty() && CurrentLevel::songId != songData.id)
    UserData::setLastPlayedLevel(songData.id);  // the song played, not the unknown id
  CurrentLevel::songId = songData.id;
  CurrentLevel::song = songData.songName;
  CurrentLevel::artist = songData.artist;
  if (currentScene)
    currentScene->showSongInfo(songData.songName, songData.artist);
  engine::log("Using: " + songData.songName + " by " + songData.artist);
  // Decoded between frames (and fetched first on the web): the intro plays meanwhile.
  clipLoad_.emplace("Songs/" + songData.fileName);
  return true;
}

void GameViewController::prepareAnalysis() {
  if (musicAudioSource)
    musicAudioSource->setClip(audioClip);
  // The switch has to be set before analyze() is called below.
  if (songData.usesCustomBeatTrack && rhythmAnalyzer) {
    rhythmAnalyzer->setBeatTracking(false);
    engine::log("GameViewController: beat tracking is off for " + songData.id +
                ", which has its own beat track");
  }
  // Without an analyser an empty data object stands in, because the code below and startMusic()
  // dereference rhythmData unconditionally.
  rhythmData = rhythmAnalyzer ? rhythmAnalyzer->analyze(audioClip, ANALYSIS_INITIAL_LENGTH)
                              : std::make_shared<engine::rhythm::RhythmData>();
  if (songData.usesCustomBeatTrack)
    addCustomBeatTrack(songData, *rhythmData);
  if (rhythmPlayer)
    rhythmPlayer->setRhythmData(rhythmData);
  scGameManager->rhythmPlayer = rhythmPlayer;
  scGameManager->mainCamera = mainCamera;
  scGameManager->ongoingAccuracy = 1;
  scrollMotionData =
      SongDataMapper::getScrollingSectionForSongAndPlayerLevel(songData, gameState.playerLevel);
  // Runs after the custom track is added and the chart is built, since it marks only beats that
  // exist at this moment.
  if (engine::rhythm::BeatTrack* track = rhythmData->beatTrack())
    updateBeatTrackWithMotionControls(*track, scrollMotionData);
}

void GameViewController::registerHandlers() {
  if (!eventProvider)
    return;
  // The callbacks capture a Ref and test it, so an event arriving after this component is gone
  // does nothing.
  const engine::Ref<GameViewController> self(this);
  handlerIds_ = {
      eventProvider->registerBeats([self](const engine::rhythm::Beat& beat) {
        if (self)
          self->onMusicBeat(beat);
      }),
      eventProvider->registerValues("Volume",
                                    [self](const engine::rhythm::Value& value) {
                                      if (self)
                                        self->onMusicVolume(value.value);
                                    }),
      eventProvider->registerValues("Segments",
                                    [self](const engine::rhythm::Value& value) {
                                      if (self)
                                        self->onMusicSegment(value.value);
                                    }),
      eventProvider->registerFrequencies([self](const engine::rhythm::FrequencyFrame& frame) {
        if (self)
          self->onMusicFrequencies(frame.values);
      }),
  };
}

void GameViewController::onDestroy() {
  if (eventProvider)
    for (int id : handlerIds_)
      eventProvider->unregister(id);
  // Cleared even when the provider has gone first, in which case there is nothing left to
  // unregister from.
  handlerIds_.clear();
}

void GameViewController::startGame() {
  // Started before the scene check, so the song still loads and plays when no scene is wired.
  startRoutine(waitForAnalysis());
  if (!currentScene)
    return;
  // Copies are captured instead of this, so the callback depends only on the two references, each
  // tested when it runs.
  const engine::Ref<MainCamera> camera = mainCamera;
  const engine::Ref<HeartInGameDisplay> hearts = heartDisplay;
  currentScene->animateIn([camera, hearts] {
    if (camera)
      camera->animateScrollingUI(0.5f);
    if (hearts)
      hearts->animateIn();
  });
}

engine::Routine GameViewController::waitForAnalysis() {
  // Each pass gives decoding a budget of 6 ms, out of roughly 16.7 ms per frame at 60 frames a
  // second, then yields until it reports completion.
  while (clipLoad_ && !clipLoad_->stepFor(DECODE_SECONDS_PER_FRAME))
    co_await engine::nextFrame();
  audioClip = clipLoad_ ? clipLoad_->result() : nullptr;
  // The loader is released once its result is held in audioClip, on success and failure alike.
  clipLoad_.reset();
  if (!audioClip) {
    leaveForMenu("the audio of " + songData.id + " could not be loaded");
    co_return;
  }
  prepareAnalysis();
  // Both conditions are tested again each frame, so progress of 0.2 reached in the background
  // still waits for the return. Without an analyser only the pause can hold the start.
  while (applicationPaused || (rhythmAnalyzer && rhythmAnalyzer->progress() < MUSIC_START_PROGRESS))
    co_await engine::nextFrame();
  startMusic();
}

void GameViewController::startMusic() {
  if (musicAudioSource)
    musicAudioSource->play();
  // Read after the wait, so beats added to the data in the meantime can count towards the starting
  // tempo.
  const float tempo = startingTempo(rhythmData->beatTrack());
  engine::log("Initial BPM = " + number(tempo));
  scGameManager->setup(songData, scrollMotionData, tempo);
}

void GameViewController::leaveForMenu(const std::string& reason) {
  engine::SceneManager& scenes = engine::app().scenes();
  // When the build has no such scene, the reason is only logged and the current scene stays
  // loaded.
  const bool menu = scenes.hasScene(MAIN_MENU);
  engine::log("GameViewController: " + reason + "; " +
              (menu ? "back to the menu" : "nothing to play"));
  if (menu)
    scenes.loadScene(MAIN_MENU);
}

bool GameViewController::hasFigure() const {
  return currentScene && currentScene->player;
}

}  // namespace game
