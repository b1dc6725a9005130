// FlowWorld: a headless game that holds only the scene-flow scenes under test and stand-ins for
// the scenes they lead to, each stand-in counting its builds and remembering the clock when it
// was built. The real scenes of other screens stay out, so these tests see only our flow.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/scenes/ad_scene.h"
#include "game/scenes/dev_menu_scene.h"
#include "game/scenes/loading_scene.h"
#include "tests/game/support/game_world.h"

namespace game {

class FlowWorld {
 public:
  FlowWorld() : world({.registerGame = false}) {
    registerLoadingScene(scenes());
    registerAdScene(scenes());
    registerDevMenuScene(scenes());
  }

  /// Registers (or replaces) `name` with a stand-in built in `slices` background-load slices.
  void standIn(const std::string& name, int slices = 1) {
    std::vector<engine::SceneManager::Builder> builders;
    for (int i = 0; i < slices; ++i) {
      builders.emplace_back([this, name, i] {
        engine::SceneObject::create(name + " part " + std::to_string(i));
        if (i == 0) {
          ++builds[name];
          builtAt[name] = engine::time().time();
        }
      });
    }
    scenes().registerScene(name, std::move(builders));
  }

  /// Loads `name` (a scene of the game or of the test) and runs `frames` frames; false when it
  /// is not the active scene then.
  bool open(const std::string& name, int frames) {
    scenes().loadScene(name);
    world.app().runFrames(frames);
    return activeScene() == name;
  }

  engine::SceneManager& scenes() { return world.app().scenes(); }
  std::string activeScene() { return scenes().activeScene().name(); }
  /// Runs frames until the active scene is `name`; false when `maxFrames` ran out first.
  bool runUntilActive(const std::string& name, int maxFrames) {
    return world.app().runUntil([&] { return activeScene() == name; }, maxFrames);
  }

  GameWorld world;
  std::map<std::string, int> builds;
  std::map<std::string, double> builtAt;
};

}  // namespace game
