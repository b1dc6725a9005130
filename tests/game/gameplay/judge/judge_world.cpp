/*
 * Builds a playable song around the judge and moves both forward frame by frame. The constructor
 * lays out the screen, makes a beat track and a silent clip of matching length, and gives the
 * judge the player plus pointers to this object's manager and game state. A test then calls
 * start() before its first frame. The run methods all go through frame(), where beatsDelivered
 * remembers how far along the track the judge has been told. Movements are fed in directly between
 * frames.
 */
#include "tests/game/gameplay/judge/judge_world.h"

#include <memory>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/services/services.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/singleton_scene_object.h"
#include "game/visual/game_scene.h"

namespace game {

namespace {

constexpr int CLIP_RATE = 8000;

// A function, because the world is constructed in the initialiser list, before the constructor
// body could change its definition.
GameWorldDef capableDevice() {
  GameWorldDef def;
  def.graphics.maxTextureSize = 16384;
  return def;
}

}  // namespace

ScrollingMotionControlData makeChart(const std::vector<Entry>& entries, int finishBeat) {
  ScrollingMotionControlData chart;
  for (const Entry& e : entries) {
    auto entry = std::make_shared<MotionControl>(e.beat, e.type, e.half, e.part);
    entry->length = e.length;
    chart.addMotionControl(entry);
  }
  if (finishBeat > 0)
    chart.addMotionControl(
        std::make_shared<MotionControl>(finishBeat, MotionControl::TYPE_FINISH, false, 0));
  return chart;
}

engine::Vec3 pushFor(const std::string& type, float g) {
  if (type == MotionControl::TYPE_FRONT || type == MotionControl::TYPE_DIAMOND)
    return {0, 0, g};
  if (type == MotionControl::TYPE_BACK)
    return {0, 0, -g};
  if (type == MotionControl::TYPE_LEFT)
    return {g, 0, 0};
  if (type == MotionControl::TYPE_RIGHT)
    return {-g, 0, 0};
  // Also the result for any type not matched above, so a misspelt type pushes like "up" instead of
  // failing.
  return {0, -g, 0};  // up
}

JudgeWorld::JudgeWorld(const JudgeWorldDef& worldDef) : world(capableDevice()), def(worldDef) {
  if (auto* services = dynamic_cast<engine::RecordingServices*>(&engine::services()))
    services->info.processorCount = 8;
  AssetLoader::initialize();
  engine::SceneObject::create("Host").addComponent<SingletonSceneObject>();
  layout = buildGameSceneLayout();
  layout.gameScene->setup();
  layout.gameScene->player->startAtBottomPosition();

  rhythm = std::make_shared<engine::rhythm::RhythmData>("TestSong");
  engine::rhythm::BeatTrack& beats = rhythm->AddBeatTrack();
  const double beat = 60.0 / def.bpm;
  // A beat exactly at the end of the clip is left out: at 100 bpm a beat lasts 0.6 s, so 120 s
  // hold beats 0 to 199, the last at 119.4 s.
  for (int i = 0; beat * i < def.clipSeconds; ++i)
    beats.add({.index = i, .timestamp = beat * i, .bpm = def.bpm});
  engine::SceneObject& music = engine::SceneObject::create("Music");
  auto& source = music.addComponent<engine::AudioSource>();
  const auto frames = static_cast<std::size_t>(def.clipSeconds * CLIP_RATE);
  source.setClip(std::make_shared<engine::AudioClip>("silence", CLIP_RATE, 1,
                                                     std::vector<float>(frames, 0.0f)));
  player = &music.addComponent<engine::rhythm::RhythmPlayer>();
  player->setAudioSource(&source);
  player->setRhythmData(rhythm);
  // The rate is applied only when the output is the clocked one; with another output the cast
  // gives null and deviceRate has no effect.
  if (auto* output = dynamic_cast<engine::ClockedAudioOutput*>(&engine::audio().output()))
    output->setClockRate(def.deviceRate);

  song.id = def.songId;
  song.gameStartBeatNumber = def.gameStartBeatNumber;
  gameState.currentBPM = def.bpm;
  gameState.currentBeatDuration = static_cast<float>(beat);
  judge = std::make_unique<ScrollingGameManager>(layout.gameScene, layout.mainCamera, &manager,
                                                 &gameState);
  judge->heartDisplay = layout.hearts;
  judge->scrollingFTLEffect = layout.ftlEffect;
  judge->rhythmPlayer = player;
  world.app().runFrames(1);
}

JudgeWorld::~JudgeWorld() {
  // The judge was given pointers to manager and gameState, so it goes first, whatever order the
  // members are declared in.
  judge.reset();
}

void JudgeWorld::start(ScrollingMotionControlData songChart) {
  chart = std::move(songChart);
  // The music is already playing when the judge is set up, and setup() gets the stored chart, not
  // the moved-from argument.
  player->play();
  judge->setup(song, chart, def.bpm);
}

double JudgeWorld::beatTime(int beat) const {
  return rhythm->beatTrack()->beat(beat)->timestamp;
}

void JudgeWorld::frame() {
  world.app().step();
  const engine::rhythm::BeatTrack& beats = *rhythm->beatTrack();
  // A loop, since one step may pass several beats; they reach the judge before its frameStep().
  // The index only grows, so after a seek backwards the beats already delivered are not sent
  // again.
  while (beatsDelivered < beats.count() && beats.beat(beatsDelivered)->timestamp <= player->time())
    judge->beatUpdate(beatsDelivered++, gameState);
  judge->frameStep();
}

void JudgeWorld::runUntil(double audioTime) {
  // 3600 frames are a minute at 60 a second. If the time is not reached by then, the method
  // returns without reporting it.
  for (int i = 0; i < 3600 && judge->currentAudioTime < audioTime; ++i)
    frame();
}

void JudgeWorld::runSeconds(double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
    frame();
}

void JudgeWorld::move(const std::string& type, bool inverted) {
  // Both samples arrive with no frame between them. An inverted "left" sends x = -0.7 and then
  // 0.6, a normal one sends 0 and then 0.6.
  judge->accelerometerUpdate(inverted ? pushFor(type, -0.7f) : engine::Vec3{});
  judge->accelerometerUpdate(pushFor(type, 0.6f));
}

}  // namespace game
