// The start-up path: every registered scene opens by name on a fresh headless game without a
// missing asset; an unknown name opens nothing and says which scenes there are; the page
// address names a scene.
#include "game/scenes/register_game.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

TEST(RegisterGame, EveryRegisteredSceneOpensByNameWithNothingMissing) {
  ASSERT_FALSE(gameSceneNames().empty());
  for (const std::string& name : gameSceneNames()) {
    SCOPED_TRACE(name);
    GameWorld world;
    EXPECT_TRUE(world.app().scenes().hasScene(name));
    // Opened, then 29 frames more: a pass-through scene ("AdScene") has handed over by then.
    ASSERT_TRUE(world.open(name, 1));
    world.app().runFrames(29);
    EXPECT_GT(world.app().scenes().activeScene().objectCount(), 0u);
    for (const engine::LogLine& line : world.log().lines())
      EXPECT_EQ(line.text.find("missing"), std::string::npos) << line.text;
  }
}

TEST(RegisterGame, NoNameOpensTheFirstScene) {
  GameWorld world;
  ASSERT_TRUE(openScene(world.app(), ""));
  world.app().runFrames(1);
  EXPECT_EQ(world.app().scenes().activeScene().name(), FIRST_SCENE);
}

TEST(RegisterGame, AnUnknownSceneOpensNothingAndListsTheScenes) {
  GameWorld world;
  ASSERT_TRUE(world.open(SAMPLE_SCENE));
  EXPECT_FALSE(openScene(world.app(), "NoSuchScene"));
  world.app().runFrames(2);
  EXPECT_EQ(world.app().scenes().activeScene().name(), SAMPLE_SCENE);
  EXPECT_TRUE(world.log().contains("there is no scene \"NoSuchScene\"; the scenes are: " +
                                   std::string(SAMPLE_SCENE)));
}

TEST(RegisterGame, ThePageFragmentNamesTheScene) {
  const struct {
    const char* fragment;
    const char* scene;
  } cases[] = {
      {"#scene=SensorCheck", "SensorCheck"},
      {"#scene=Game%20Scene", "Game Scene"},
      {"#scene=bad%zzescape%2", "bad%zzescape%2"},
      {"#sensors", "SensorCheck"},
      {"#scene=", ""},
      {"", ""},
      {"#other", ""},
      {"scene=SensorCheck", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sceneFromFragment(c.fragment), c.scene) << c.fragment;
}

}  // namespace
}  // namespace game
