/*
 * Plays one tutorial run on a headless game with a clock the test moves by hand. The constructor
 * builds the game screen, the beat track and the run. After that, frame() is where time advances
 * and where beats and updates reach the run; runUntil and nextTarget go through it, while move and
 * lastWord act at the current time.
 */
#include "tests/game/tutorial/run_world.h"

#include "engine/core/scene_object.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/singleton_scene_object.h"
#include "game/gameplay/judge/motion_control_results.h"
#include "game/visual/game_scene.h"

namespace game {

namespace {

GameWorldDef capableDevice() {
  GameWorldDef def;
  def.graphics.maxTextureSize = 16384;
  return def;
}

engine::Vec3 pushFor(const std::string& type, float g) {
  if (type == MotionControl::TYPE_FRONT)
    return {0, 0, g};
  if (type == MotionControl::TYPE_BACK)
    return {0, 0, -g};
  if (type == MotionControl::TYPE_LEFT)
    return {g, 0, 0};
  if (type == MotionControl::TYPE_RIGHT)
    return {-g, 0, 0};
  // Any type not matched above ends here, as a push along -y.
  return {0, -g, 0};
}

}  // namespace

RunWorld::RunWorld(const std::string& tutorialId) : world(capableDevice()) {
  if (auto* services = dynamic_cast<engine::RecordingServices*>(&engine::services()))
    services->info.processorCount = 8;
  AssetLoader::initialize();
  engine::SceneObject::create("Host").addComponent<SingletonSceneObject>();
  layout = buildGameSceneLayout();
  layout.gameScene->setup();
  layout.gameScene->player->startAtBottomPosition();
  engine::rhythm::BeatTrack& track = rhythm.AddBeatTrack();
  // At 100 beats per minute a beat lasts 60 / 100 = 0.6 s, which is BEAT, so the last one falls at
  // 63 × 0.6 = 37.8 s.
  for (int i = 0; i < 64; ++i)
    track.add({.index = i, .timestamp = i * BEAT, .bpm = 100});
  run = std::make_unique<TutorialGameManager>(layout.gameScene, layout.mainCamera, tutorialId);
  run->scrollingFTLEffect = layout.ftlEffect;
  delegate.clock = &now;
  run->tutorialDelegate = &delegate;
  world.app().runFrames(1);
  run->setup(&track, FIRST_TARGET_BEAT, 100);
}

RunWorld::~RunWorld() {
  run.reset();
}

void RunWorld::frame(double time) {
  world.app().step();
  now = time;
  // A long frame delivers every beat it passed, in order: from 0 to 1.3 s it sends beats 1 and 2.
  while ((beats + 1) * BEAT <= now) {
    ++beats;
    run->beatUpdate(beats, 100, static_cast<float>(BEAT));
  }
  run->update(static_cast<float>(now));
}

void RunWorld::runUntil(double time) {
  // Going from 0 to 0.04 s gives frames at 0.0167, 0.0333 and then 0.04, the last one shortened.
  while (now + 1.0 / 60 < time)
    frame(now + 1.0 / 60);
  frame(time);
}

const ScrollingNode* RunWorld::nextTarget() {
  for (int frames = 0; frames < 1800; ++frames) {
    const ScrollingNode* best = nullptr;
    for (int i = 0; i < run->scUIManager->getScrollingNodeCount(); ++i) {
      const ScrollingNode* node = run->scUIManager->getScrollingNodeAt(i);
      // The node list need not be in time order, as the smallest timestamp wins.
      if (node->motionDetector && !node->completed && !node->missed &&
          (!best || node->timestamp < best->timestamp))
        best = node;
    }
    if (best)
      return best;
    frame(now + 1.0 / 60);
  }
  return nullptr;
}

void RunWorld::move(const std::string& type) {
  run->accelerometerUpdate({});
  run->accelerometerUpdate(pushFor(type, 0.6f));
}

std::string RunWorld::lastWord() const {
  const MotionControlResults* results = run->motionControlResults.get();
  if (!results)
    return "";
  // Steps back one slot in the ring. Adding SLOT_COUNT first makes a currentId of 0 give the last
  // slot instead of -1.
  const int slot = (results->currentId + MotionControlResults::SLOT_COUNT - 1) %
                   MotionControlResults::SLOT_COUNT;
  const engine::SceneObject* object = results->motionControlResults[slot].get();
  const auto* text = object ? object->getComponentInChildren<engine::ui::Text>() : nullptr;
  return text ? text->text() : "";
}

}  // namespace game
