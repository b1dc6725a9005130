// The cameras of a game on a 1080 × 1920 portrait screen: the main camera's set-up (pixel for
// pixel, masks on the bottom edge, bloom by device), the ramp sliding in once and sinking, the
// zoom and shake of an upward move, the rainbow pulse by device, the speed streaks' closure
// time, and the overlay camera's size.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/services.h"
#include "game/foundation/asset_loader.h"
#include "game/visual/main_camera.h"
#include "game/visual/screen_camera.h"
#include "game/visual/scrolling_ftl_effect.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

// Builds a main camera by hand inside a test game and reads back its positions, scales and bloom
// after a set number of frames. The fixture turns a device kind into graphics limits and a
// platform name, wires a camera, two masks and the component under test, then runs one frame so
// that start-up code meets finished wiring. Tests start an animation, step the clock with
// runSeconds and compare with pixel sums divided by 100. The parameterised fixture near the end
// repeats the set-up for four device kinds, to pin where bloom and ramp motion differ.
enum class Kind { HIGH_END, MID_ANDROID, MID_IOS, LOW_END };

// The two mid kinds get identical limits, a 4096 texture and a memory figure of 0; the fixture
// tells them apart by platform name. LOW_END differs from them by its 256 MB.
GameWorldDef deviceOf(Kind kind) {
  GameWorldDef def;
  def.graphics.maxTextureSize = kind == Kind::HIGH_END ? 16384 : 4096;
  def.graphics.graphicsMemoryMB = kind == Kind::LOW_END ? 256 : 0;
  return def;
}

class CameraTest : public ::testing::Test {
 protected:
  explicit CameraTest(Kind kind = Kind::HIGH_END) : world(deviceOf(kind)) {
    // A reference cast throws std::bad_cast when other services are installed, so a wrong set-up
    // fails here. The device values must be written before the first frame below, where the camera
    // starts.
    auto& info = dynamic_cast<engine::RecordingServices&>(engine::services()).info;
    info.processorCount = 8;
    info.platform = kind == Kind::MID_ANDROID ? "android"
                    : kind == Kind::MID_IOS   ? "ios"
                                              : "desktop";
    engine::SceneObject& cameraObject = engine::SceneObject::create("Main Camera");
    camera = &cameraObject.addComponent<engine::Camera>();
    mainCamera = &cameraObject.addComponent<MainCamera>();
    mainCamera->mainCamera = camera;
    // Takes the addresses of the two fields, so that one loop can create both masks and store
    // them. They are children of the camera, which is why the tests read their local positions.
    for (auto* mask : {&mainCamera->maskSpriteObject, &mainCamera->halfMaskSpriteObject}) {
      engine::SceneObject& maskObject = engine::SceneObject::create("Mask", &cameraObject);
      maskObject.addComponent<engine::SpriteMask>();
      *mask = &maskObject;
    }
    // MainCamera.Start() runs in this frame; the camera and the masks have to be assigned by now.
    world.app().runFrames(1);
  }

  // Valid once animateScrollingUI has created the ramp; before that there is no object to
  // dereference.
  engine::SceneObject& ramp() const { return *mainCamera->rampSpriteObject; }
  // In screen pixels: half the sprite's world height, turned into pixels and scaled as the artwork
  // is. Callers combine it with the bottom edge at -960 and divide by 100 for world units.
  float rampHalfHeight() const {
    return ramp().getComponent<engine::SpriteRenderer>()->sprite()->worldSize().y *
           engine::PIXELS_PER_UNIT * AssetLoader::newAssetScaleFactorY * 0.5f;
  }
  // Rounds to the nearest frame at 60 a second: 0.625 s is 37.5 frames and runs 38.
  void runSeconds(double seconds) { world.app().runFrames(static_cast<int>(seconds * 60 + 0.5)); }

  GameWorld world;
  engine::Camera* camera = nullptr;
  MainCamera* mainCamera = nullptr;
};

TEST_F(CameraTest, ShowsTheScreenPixelForPixelWithTheMasksOnTheBottomEdge) {
  // Half the screen height in world units: 1920 / 2 / 100.
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 9.6f);
  EXPECT_EQ(mainCamera->longScreenDimension, 1920);
  EXPECT_EQ(mainCamera->shortScreenDimension, 1080);
  EXPECT_TRUE(world.log().contains("MainCamera.Start() screen is 1080x1920"));
  EXPECT_TRUE(camera->bloom().enabled);
  EXPECT_FLOAT_EQ(camera->bloom().fadeAmount, 1);
  engine::SceneObject& mask = *mainCamera->maskSpriteObject;
  const auto& sprite = mask.getComponent<engine::SpriteMask>()->sprite();
  ASSERT_NE(sprite, nullptr) << "the mask picture is baked for every resolution";
  // Displayed height in pixels. The mask's centre lies half of it above the bottom edge: a height
  // of 1920 gives (960 - 960) / 100 = 0, the middle of the screen.
  const float h =
      sprite->worldSize().y * engine::PIXELS_PER_UNIT * AssetLoader::newAssetScaleFactorY;
  EXPECT_NEAR(mask.localPosition().y, (h * 0.5f - 960) / 100, 1e-5f);
  EXPECT_FLOAT_EQ(mask.localScale().x, AssetLoader::newAssetScaleFactor);
  // The half-size mask still covers the whole screen, bottom edge on the screen's.
  EXPECT_NEAR(sprite->worldSize().y * mask.localScale().y, 19.2f, 1e-3f);
  EXPECT_NEAR(sprite->worldSize().x * mask.localScale().x, 10.8f, 1e-3f);
}

TEST_F(CameraTest, TheRampSlidesUpOnceUntilItsBottomMeetsTheScreensAndSinksAQuarter) {
  mainCamera->animateScrollingUI(0.5f);
  ASSERT_TRUE(mainCamera->rampSpriteObject.alive());
  const float h = rampHalfHeight();
  // The ramp starts with its top on the screen's bottom edge. With a half height of 400 its centre
  // is at -13.6, rises to -5.6, and later sinks to -7.6.
  EXPECT_NEAR(ramp().position().y, (-960 - h) / 100, 1e-4f);
  // A repeated call while the ramp exists must not build another; the masks carry no
  // SpriteRenderer, so one renderer below the camera means one ramp.
  mainCamera->animateScrollingUI(0.5f);
  EXPECT_EQ(mainCamera->object().getComponentsInChildren<engine::SpriteRenderer>().size(), 1u);
  runSeconds(0.6);
  EXPECT_NEAR(ramp().position().y, (-960 + h) / 100, 1e-4f);
  EXPECT_EQ(ramp().name(), "Ramp");

  // The centre drops by half of the half height, a quarter of the whole ramp.
  mainCamera->animateScrollingUIOut(2);
  runSeconds(2.1);
  EXPECT_NEAR(ramp().position().y, (h * 0.5f - 960) / 100, 1e-4f);
}

TEST_F(CameraTest, AnUpwardMoveZoomsShakesAndPutsTheRampBack) {
  mainCamera->animateScrollingUI(0.5f);
  runSeconds(0.6);
  // A copy taken after the 0.5 s slide has ended, so the later differences come from the shake
  // alone.
  const engine::Vec3 rest = ramp().localPosition();
  mainCamera->zoomInShakeZoomOut(1);
  // The move lasts 1 s and is sampled at 0.25 s (zoomed by 2.5 %), 0.55 s (shaking) and 1.05 s
  // (over). Ramp and mask zoom together.
  runSeconds(0.25);
  EXPECT_NEAR(ramp().localScale().x, AssetLoader::newAssetScaleFactor * 1.025f, 1e-4f);
  EXPECT_NEAR(mainCamera->maskSpriteObject->localScale().y,
              AssetLoader::newAssetScaleFactorY * 1.025f, 1e-4f);
  runSeconds(0.3);
  EXPECT_NE(ramp().localPosition().x, rest.x) << "the ramp shakes sideways";
  EXPECT_EQ(ramp().localPosition().y, rest.y);
  runSeconds(0.5);
  // Compared exactly: a small offset left by the shake would add up over repeated moves.
  EXPECT_EQ(ramp().localPosition().x, rest.x);
  EXPECT_NEAR(ramp().localScale().x, AssetLoader::newAssetScaleFactor, 1e-5f);
}

TEST_F(CameraTest, TheRainbowModePulsesTheBloomForever) {
  mainCamera->enableRainbowMode();
  // A leg of the pulse takes 1.25 s. The fade reaches 0.95, falls to 0.4, and halfway through the
  // next rise is (0.4 + 0.95) / 2 = 0.675.
  runSeconds(1.25);
  EXPECT_NEAR(camera->bloom().fadeAmount, 0.95f, 0.02f);
  runSeconds(1.25);
  EXPECT_NEAR(camera->bloom().fadeAmount, 0.4f, 0.02f);
  runSeconds(0.625);
  EXPECT_NEAR(camera->bloom().fadeAmount, 0.675f, 0.02f);
}

TEST_F(CameraTest, TheSpeedStreaksCallTheirClosureSevenTenthsIn) {
  engine::SceneObject& particlesCamera = engine::SceneObject::create("Particles Camera");
  particlesCamera.addComponent<engine::Camera>();
  engine::SceneObject& particles = engine::SceneObject::create("Streaks");
  auto& system = particles.addComponent<engine::ParticleSystem>();
  auto& ftl = particles.addComponent<ScrollingFTLEffect>();
  double calledAt = -1;
  auto closure = [&] { calledAt = world.backend().now(); };

  // Neither object reference is set yet, so the call returns without playing and without using the
  // closure.
  ftl.runFTLEffect(2, closure);
  EXPECT_EQ(calledAt, -1) << "without its particle objects nothing happens";
  EXPECT_FALSE(system.isPlaying());

  ftl.particlesCamera = &particlesCamera;
  ftl.particlesSystem = &particles;
  const double start = world.backend().now();
  ftl.runFTLEffect(2, closure);
  EXPECT_TRUE(system.isPlaying());
  EXPECT_FLOAT_EQ(system.settings().duration, 2);
  runSeconds(0.4);
  EXPECT_NEAR(system.settings().startSpeed, 100, 0.5f);
  EXPECT_NEAR(system.settings().lengthScale, 80, 0.5f);
  runSeconds(1.2);
  // Seven tenths of the 2 s duration, give or take one and a half frames, since the closure can
  // fire only on a frame.
  EXPECT_NEAR(calledAt - start, 1.4, 1.5 / 60);
  // Now 2.4 s in, beyond the effect's duration.
  runSeconds(0.8);
  EXPECT_NEAR(system.settings().startSpeed, 90, 0.5f);
  EXPECT_NEAR(system.settings().simulationSpeed, 2.875f, 0.01f);
  EXPECT_NEAR(system.settings().lengthScale, 47.5f, 0.5f);
}

TEST_F(CameraTest, TheOverlayCameraIsSizedToTheScreenHeight) {
  engine::SceneObject& object = engine::SceneObject::create("Screen Camera");
  auto& overlay = object.addComponent<ScreenCamera>();
  // Assigned before the first frame, in which the overlay sizes the camera it was given.
  overlay.screenCamera = &object.addComponent<engine::Camera>();
  world.app().runFrames(1);
  EXPECT_FLOAT_EQ(overlay.screenCamera->orthographicSize(), 9.6f);
}

class CameraOnDevice : public CameraTest, public ::testing::WithParamInterface<Kind> {
 protected:
  // GetParam is static and its value is set before the test object is created, so it can be passed
  // to the base constructor.
  CameraOnDevice() : CameraTest(GetParam()) {}
};

TEST_P(CameraOnDevice, BloomAndItsRainbowPulseOnlyOnCapableDevices) {
  const bool capable = GetParam() == Kind::HIGH_END || GetParam() == Kind::MID_IOS;
  EXPECT_EQ(camera->bloom().enabled, capable);
  mainCamera->enableRainbowMode();
  runSeconds(1);
  // One second in, the pulse is still on its first leg. On the other devices the fade must be
  // exactly the untouched 1.
  EXPECT_EQ(camera->bloom().fadeAmount != 1.0f, capable);
}

TEST_P(CameraOnDevice, TheStillBackgroundFadesInAFlatRampInPlace) {
  // The complement of the capable kinds in the test above.
  const bool still = GetParam() == Kind::LOW_END || GetParam() == Kind::MID_ANDROID;
  mainCamera->animateScrollingUI(0.5f);
  auto* renderer = ramp().getComponent<engine::SpriteRenderer>();
  // A moving ramp is opaque from the start; its path is checked in the slide test.
  if (!still) {
    EXPECT_EQ(renderer->alpha(), 1);
    return;
  }
  const float h = rampHalfHeight();
  EXPECT_EQ(renderer->alpha(), 0);
  // Already at the resting place where a moving ramp would end, so only its alpha changes during
  // the 0.5 s.
  EXPECT_NEAR(ramp().position().y, (h - 960) / 100, 1e-4f);
  runSeconds(0.6);
  EXPECT_FLOAT_EQ(renderer->alpha(), 1);
  mainCamera->animateScrollingUIOut(2);
  runSeconds(2.1);
  EXPECT_NEAR(ramp().position().y, (h - 960) / 100, 1e-4f) << "a still ramp does not sink";
}

INSTANTIATE_TEST_SUITE_P(Devices, CameraOnDevice,
                         ::testing::Values(Kind::HIGH_END, Kind::MID_ANDROID, Kind::MID_IOS,
                                           Kind::LOW_END));

}  // namespace
}  // namespace game
