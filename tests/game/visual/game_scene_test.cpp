// The game scene's visual root on a 1080 × 1920 portrait screen: the player figure at the stored
// level under the camera, the background's scroll speeds (0.03 a frame, four times faster after
// an upward move, 0.032 once slowed down), the intro's timeline, the still background of weak
// devices, the song's title in capitals and the white fade on top of the canvas.
#include "game/visual/game_scene.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/services/services.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/constants.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

// Builds the world for a strong or a weak device through two graphics figures. A graphics memory
// of 0 does not count as weak: the capable device reports it and still gets the moving background,
// while 2048 pixels with 256 MB leads setup() to the still one.
GameWorldDef device(bool capable) {
  GameWorldDef def;
  def.graphics.maxTextureSize = capable ? 16384 : 2048;
  def.graphics.graphicsMemoryMB = capable ? 0 : 256;
  return def;
}

class GameSceneTest : public ::testing::Test {
 protected:
  // The world comes first in the initializer list because the scene objects made in the body need
  // its app. The processor count is 8 for both kinds of device, so only the graphics figures can
  // decide the background.
  explicit GameSceneTest(bool capable = true) : world(device(capable)) {
    dynamic_cast<engine::RecordingServices&>(engine::services()).info.processorCount = 8;
    engine::SceneObject& cameraObject = engine::SceneObject::create("Main Camera");
    cameraObject.addComponent<engine::Camera>();
    engine::SceneObject& root = engine::SceneObject::create("GameScene");
    scene = &root.addComponent<GameScene>();
    scene->mainCamera = &cameraObject;
    engine::SceneObject& grid = engine::SceneObject::create("BackgroundGrid");
    scene->bkgGrid = &grid.addComponent<BackgroundGrid>();
    scene->bkgGrid->mainCamera = &cameraObject;
    engine::SceneObject& canvas = engine::SceneObject::create("Canvas");
    canvas.addComponent<engine::ui::Canvas>();
    scene->mainCanvas = &canvas;
    engine::SceneObject& panel = engine::SceneObject::create("White", &canvas);
    scene->whitePanel = &panel.addComponent<engine::ui::Image>();
    // Starts inactive, so the fade test can tell that fadeToWhite() switched it on.
    panel.setActive(false);
    // Created after the white panel, so the panel is not the last child until fadeToWhite() moves
    // it there.
    engine::SceneObject::create("Title", &canvas);
    scene->songTitle = &canvas.findChild("Title")->addComponent<engine::ui::Text>();
  }

  // Counts 60 frames a second and rounds to the nearest one: 0.6 s is 36 frames.
  void runSeconds(double seconds) { world.app().runFrames(static_cast<int>(seconds * 60 + 0.5)); }

  GameWorld world;
  GameScene* scene = nullptr;
};

TEST_F(GameSceneTest, ThePlayerFigureTakesTheStoredLevelAndGoesUnderTheCamera) {
  engine::prefs().setInt(Constants::SETTINGS_CURRENT_PLAYER_LEVEL, 3);
  scene->setup();
  ASSERT_NE(scene->player, nullptr);
  EXPECT_EQ(scene->player->level, PlayerLevel::PLAYER_LEVEL_3);
  EXPECT_EQ(scene->player->masterNode->parent(), scene->mainCamera.get());
  EXPECT_FALSE(scene->shouldUseStaticBackground);
  EXPECT_TRUE(scene->bkgGrid->bottomGradient.alive()) << "the background is set up";
}

TEST_F(GameSceneTest, TheBackgroundScrollsFourTimesFasterAfterAnUpwardMoveThenSlowsDown) {
  scene->setup();
  EXPECT_FLOAT_EQ(scene->backgroundScrollOffset, 0.03f);
  scene->speedUpBackgroundScrollAnimated(0.5f);
  runSeconds(0.6);
  // 1920 / 150 / 100 is 0.128 a frame, four times the slowed speed of 0.032 rather than of the
  // initial 0.03.
  EXPECT_FLOAT_EQ(scene->backgroundScrollOffset, 1920.0f / 150 / 100);
  scene->slowDownBackgroundScrollAnimated(0.25f);
  runSeconds(0.3);
  EXPECT_FLOAT_EQ(scene->backgroundScrollOffset, 1920.0f / 600 / 100);
}

TEST_F(GameSceneTest, TheIntroCallsItsClosureHalfASecondInAndBringsThePlayerInFrom1_5s) {
  scene->setup();
  // If the closure never ran, -1 would stay and miss 0.5 by far more than the tolerance of one and
  // a half frames (0.025 s).
  double closureAt = -1;
  const double start = world.backend().now();
  scene->animateIn([&] { closureAt = world.backend().now() - start; });
  runSeconds(1.4);
  EXPECT_NEAR(closureAt, 0.5, 1.5 / 60);
  EXPECT_EQ(scene->player->rampUpRatio, 0);
  runSeconds(0.2);
  EXPECT_GT(scene->player->rampUpRatio, 0) << "the player figure is coming in";
}

TEST_F(GameSceneTest, TheTitleIsInCapitalsAndTheWhitePanelFadesInOnTop) {
  scene->showSongInfo("First Flick", "Anna");
  EXPECT_EQ(scene->songTitle->text(), "FIRST FLICK");
  scene->fadeToWhite(0.55f);
  engine::SceneObject& panel = scene->whitePanel->object();
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(panel.siblingIndex(), scene->mainCanvas->childCount() - 1);
  // The alpha is 0 as soon as the call returns, so the panel can be active at once without a white
  // flash.
  EXPECT_EQ(scene->whitePanel->color().a, 0);
  runSeconds(0.6);
  EXPECT_FLOAT_EQ(scene->whitePanel->color().a, 1);
}

class StillBackground : public GameSceneTest {
 protected:
  // The device has to be chosen here, since the world takes its definition when it is constructed.
  StillBackground() : GameSceneTest(false) {}
};

TEST_F(StillBackground, IsNeitherSetUpNorScrolled) {
  scene->setup();
  EXPECT_TRUE(scene->shouldUseStaticBackground);
  EXPECT_FALSE(scene->bkgGrid->bottomGradient.alive());
  scene->updateBackgroundScroll();
  // The intro must also accept an empty closure.
  scene->animateIn({});
  runSeconds(3.5);
  EXPECT_FALSE(scene->bkgGrid->bottomGradient.alive());
}

}  // namespace
}  // namespace game
