// Escape / back on the headless App: a scene with a back entry opens that scene, one without
// leaves the game (App::quit), a held key goes back once, other keys do nothing, and an entry
// naming a scene that does not exist leaves rather than trapping the player.
#include "game/scenes/back_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/headless/headless.h"
#include "game/scenes/sensor_check_scene.h"

namespace game {
namespace {

// A headless App with the scenes "Song", "Menu" and "Lost", "Song" open, and back by `table`.
struct BackWorld {
  explicit BackWorld(BackTable table) {
    for (const char* name : {"Song", "Menu", "Lost"})
      h.app->scenes().registerScene(name, [] {});
    installBackNavigation(*h.app, std::move(table));
  }

  void open(const std::string& scene) {
    h.app->scenes().loadScene(scene);
    h.app->runFrames(1);
  }
  /// Delivers one key event at the next frame and runs it.
  void key(engine::Key key, bool down, bool repeat = false) {
    h.backend->queueKey({key, down, repeat, h.backend->now()});
    h.app->runFrames(2);
  }
  void press(engine::Key key) {
    this->key(key, true);
    this->key(key, false);
  }
  std::string active() const { return h.app->scenes().activeScene().name(); }

  engine::HeadlessApp h = engine::makeHeadlessApp();
};

const BackTable TABLE{{"Song", "Menu"}, {"Lost", "NoSuchScene"}};

TEST(BackNavigation, EscapeOpensTheSceneTheTableNamesElseLeavesTheGame) {
  struct Case {
    const char* from;
    const char* after;  // the active scene once back has been handled
    bool leaves;
  };
  const Case cases[] = {
      {"Song", "Menu", false},  // an entry: its scene opens
      {"Menu", "Menu", true},   // no entry: back leaves
      {"Lost", "Lost", true},   // an entry without a scene: logged, and back leaves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    BackWorld world(TABLE);
    world.open(c.from);
    ASSERT_EQ(world.active(), c.from);
    engine::LogCapture log;
    world.press(engine::Key::ESCAPE);
    EXPECT_EQ(world.active(), c.after);
    EXPECT_EQ(world.h.app->quitting(), c.leaves);
    EXPECT_EQ(log.contains("Back: leaving the game from " + std::string(c.from)), c.leaves);
    EXPECT_EQ(log.contains("\"NoSuchScene\", which is not a scene"), c.from == std::string("Lost"));
  }
}

TEST(BackNavigation, BackTwiceGoesBackThenLeaves) {
  BackWorld world(TABLE);
  world.open("Song");
  world.press(engine::Key::ESCAPE);
  EXPECT_EQ(world.active(), "Menu");
  EXPECT_FALSE(world.h.app->quitting());
  world.press(engine::Key::ESCAPE);
  EXPECT_TRUE(world.h.app->quitting());
}

TEST(BackNavigation, AHeldEscapeGoesBackOnceAndOtherKeysNotAtAll) {
  BackWorld world(TABLE);
  world.open("Song");
  for (engine::Key other : {engine::Key::ENTER, engine::Key::BACKSPACE, engine::Key::UP})
    world.press(other);
  EXPECT_EQ(world.active(), "Song");
  world.key(engine::Key::ESCAPE, true);
  for (int i = 0; i < 5; ++i)
    world.key(engine::Key::ESCAPE, true, true);  // the keyboard's repeats while it is held
  EXPECT_EQ(world.active(), "Menu");
  EXPECT_FALSE(world.h.app->quitting());
}

TEST(BackNavigation, TheGamesTableLeavesFromTheSensorCheck) {
  engine::HeadlessApp h = engine::makeHeadlessApp();
  registerSensorCheckScene(h.app->scenes());
  installBackNavigation(*h.app);
  h.app->scenes().loadScene(SENSOR_CHECK_SCENE);
  h.app->runFrames(2);
  h.backend->queueKey({engine::Key::ESCAPE, true, false, h.backend->now()});
  h.app->runFrames(1);
  EXPECT_TRUE(h.app->quitting());
}

}  // namespace
}  // namespace game
