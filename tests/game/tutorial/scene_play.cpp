/*
 * Opens the tutorial scene in a headless world, finds its one view controller and plays it by
 * stepping frames, reading the controller's clock and the run's scrolling nodes, and queueing
 * acceleration samples on the backend. open() has to succeed before the playing helpers are used,
 * since they go through the controller pointer it sets.
 */
#include "tests/game/tutorial/scene_play.h"

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/services/services.h"
#include "engine/storage/preference_store.h"
#include "game/gameplay/constants.h"
#include "game/menus/scene_names.h"
#include "game/songs/songs.h"

namespace game {

GameWorldDef ScenePlay::capableDevice() {
  GameWorldDef def;
  def.graphics.maxTextureSize = 16384;
  return def;
}

bool ScenePlay::open(const std::string& tutorialId) {
  Songs::initializeSynchronously();
  if (auto* services = dynamic_cast<engine::RecordingServices*>(&engine::services()))
    services->info.processorCount = 8;
  // The preference is the only channel that carries the id to the scene, so it is written before
  // the scene opens.
  engine::prefs().setString(Constants::SETTINGS_CURRENT_TUTORIAL_MOTION_CONTROL, tutorialId);
  if (!world.open(scene_names::TUTORIAL_SCENE))
    return false;
  const auto found = world.app().scenes().findObjectsOfType<TutorialViewController>();
  if (found.size() != 1)
    return false;
  controller = found.front();
  return world.app().runUntil([this] { return controller->audioTime > 0.5f; }, 600);
}

const ScrollingNode* ScenePlay::nextTarget() {
  const ScrollingNode* best = nullptr;
  ScrollingUIManager& track = *run().scUIManager;
  for (int i = 0; i < track.getScrollingNodeCount(); ++i) {
    const ScrollingNode* node = track.getScrollingNodeAt(i);
    if (node->motionDetector && !node->completed && !node->missed &&
        (!best || node->timestamp < best->timestamp))
      best = node;
  }
  return best;
}

void ScenePlay::runUntilTutorialTime(double time) {
  // Stops up to one 60 Hz frame early, so that input queued now lands on time: for 2.0 s the wait
  // ends once the clock reads about 1.983.
  world.app().runUntil([&] { return controller->audioTime + 1.0 / 60 >= time; }, 60 * 60);
}

void ScenePlay::flickForward() {
  const double now = world.backend().now();
  world.backend().queueAcceleration(now, {0, -1, 0});
  world.backend().queueAcceleration(now + 0.005, {0, -1, 0.6f});
}

bool ScenePlay::hitNextTarget() {
  for (int i = 0; i < 600 && !nextTarget(); ++i)
    world.app().step();
  const ScrollingNode* target = nextTarget();
  if (!target)
    return false;
  // Counted before the flick, so exactly one new hit makes the result true.
  const int before = run().completedMotionControls;
  runUntilTutorialTime(target->timestamp);
  flickForward();
  world.app().runFrames(2);
  return run().completedMotionControls == before + 1;
}

}  // namespace game
