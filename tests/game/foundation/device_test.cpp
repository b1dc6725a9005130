// Device profile and diagnostics: the tier from the graphics facts (unknown graphics memory
// included), its cache and log line, the still background, the Bluetooth query per platform,
// and the two overlays (off by their flags; on: their text, pixel places and sizes, smoothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/headless/headless.h"
#include "engine/render/graphics_info.h"
#include "engine/render/screen.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/bt_helper.h"
#include "game/foundation/device.h"
#include "game/foundation/fps_display.h"
#include "game/foundation/hw_display.h"
#include "game/gameplay/debug_flags.h"

namespace game {
namespace {

// Sets up fake hardware facts and checks what the game derives from them: a device tier, the
// choice of a still background, the Bluetooth answer and two debug overlays. Graphics facts and
// screen size are global headless settings, while processor count and platform go through the
// recording services. The tier is cached after the first query, so a test that changes the facts
// has to reset Device before asking again. Overlays read their debug flags and the screen, so both
// must be set before the overlay is created and stepped.
class DeviceTest : public ::testing::Test {
 protected:
  // The app is created first, so the services and the headless platform exist before tests start
  // changing their facts.
  void SetUp() override {
    headless_ = engine::makeHeadlessApp();
    Device::resetForTests();
    DebugFlags::resetForTests();
  }
  void TearDown() override {
    Device::resetForTests();
    DebugFlags::resetForTests();
    // Default values replace the test's graphics facts and screen size, which would otherwise
    // reach the next test because they are global.
    engine::setHeadlessGraphicsInfo({});
    engine::setHeadlessScreenSize({});
  }
  engine::RecordingServices& services() {
    // Casting to a reference throws std::bad_cast if other services are installed, so a wrong
    // setup stops the test at once.
    return dynamic_cast<engine::RecordingServices&>(engine::services());
  }
  // Writes one device's facts to the two places they are read from. It does not clear a tier that
  // is already cached, so callers that want a new answer reset Device first.
  void device(int maxTextureSize, int graphicsMemoryMB, int processors,
              const std::string& platform = "desktop", const std::string& api = "OpenGL ES 3.0") {
    engine::GraphicsInfo graphics;
    graphics.apiName = api;
    graphics.maxTextureSize = maxTextureSize;
    graphics.graphicsMemoryMB = graphicsMemoryMB;
    engine::setHeadlessGraphicsInfo(graphics);
    services().info.processorCount = processors;
    services().info.platform = platform;
  }

  engine::HeadlessApp headless_;
};

TEST_F(DeviceTest, TierFollowsTextureLimitGraphicsMemoryAndProcessors) {
  struct Case {
    int maxTextureSize;
    int graphicsMemoryMB;
    int processors;
    DeviceTier tier;
    const char* logLine;
    const char* api = "OpenGL ES 3.0";
  };
  // The rows sit on both sides of each limit. A texture size of 8192 is middle tier and 8193 is
  // high; 512 MB is low and 513 MB is not; a single processor is low even with 2048 MB. Metal is
  // decided before all of these.
  const Case cases[] = {
      {16384, 1024, 4, DeviceTier::DeviceHighEnd, "Device.DeviceTier() =  DeviceHighEnd"},
      {8192, 1024, 4, DeviceTier::DeviceMidEnd, "Device.DeviceTier() =  DeviceMidEnd"},
      {8193, 1024, 4, DeviceTier::DeviceHighEnd, "Device.DeviceTier() =  DeviceHighEnd"},
      {16384, 512, 4, DeviceTier::DeviceLowEnd, "Device.DeviceTier() =  DeviceLowEnd"},
      {16384, 513, 4, DeviceTier::DeviceHighEnd, "Device.DeviceTier() =  DeviceHighEnd"},
      {16384, 2048, 1, DeviceTier::DeviceLowEnd, "Device.DeviceTier() =  DeviceLowEnd"},
      // Memory the platform cannot tell (every browser) does not make the device low-end.
      {16384, 0, 4, DeviceTier::DeviceHighEnd, "Device.DeviceTier() =  DeviceHighEnd"},
      {4096, 0, 2, DeviceTier::DeviceMidEnd, "Device.DeviceTier() =  DeviceMidEnd"},
      {4096, 0, 1, DeviceTier::DeviceLowEnd, "Device.DeviceTier() =  DeviceLowEnd"},
      // Metal outranks little memory and a single processor.
      {4096, 512, 1, DeviceTier::DeviceHighEnd, "Device.DeviceTier() =  DeviceHighEnd", "Metal"},
  };
  for (const Case& c : cases) {
    // Drops the tier cached by the previous row; without this, every row would return the first
    // answer and log nothing.
    Device::resetForTests();
    device(c.maxTextureSize, c.graphicsMemoryMB, c.processors, "desktop", c.api);
    engine::LogCapture log;
    EXPECT_EQ(Device::getDeviceTier(), c.tier)
        << c.maxTextureSize << " px, " << c.graphicsMemoryMB << " MB, " << c.processors;
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, c.logLine);
  }
}

TEST_F(DeviceTest, TierIsComputedOnceAndLoggedOnce) {
  device(16384, 1024, 4);
  engine::LogCapture log;
  EXPECT_EQ(Device::getDeviceTier(), DeviceTier::DeviceHighEnd);
  // These facts alone would give the low tier, so an unchanged answer shows that the cached value
  // is used. The background query below must use it too, or it would return true and add a second
  // log line.
  device(2048, 256, 1);
  EXPECT_EQ(Device::getDeviceTier(), DeviceTier::DeviceHighEnd);
  EXPECT_FALSE(Device::shouldUseStaticBackground());
  EXPECT_EQ(log.count("Device.DeviceTier()"), 1);
}

TEST_F(DeviceTest, StaticBackgroundForLowTiersAndForTheMiddleOneOnAndroid) {
  struct Case {
    int maxTextureSize;
    int processors;
    const char* platform;
    bool still;
  };
  // Graphics memory is passed as 0, meaning unknown, so only texture size and processors set the
  // tier. One processor gives the low tier, which is still on every platform. 8192 with four
  // processors gives the middle tier, still only on Android. 16384 with four processors gives the
  // high tier, which is never still.
  const Case cases[] = {
      {16384, 1, "web", true},      {8192, 1, "desktop", true}, {8192, 4, "desktop", false},
      {8192, 4, "web", false},      {8192, 4, "android", true}, {16384, 4, "android", false},
      {16384, 4, "desktop", false},
  };
  for (const Case& c : cases) {
    Device::resetForTests();
    device(c.maxTextureSize, 0, c.processors, c.platform);
    EXPECT_EQ(Device::shouldUseStaticBackground(), c.still)
        << c.maxTextureSize << " px, " << c.processors << " processors, " << c.platform;
  }
}

TEST_F(DeviceTest, BTHelperAnswersFalseAndTriesTheNativeClassOnlyOnAndroid) {
  for (const char* platform : {"desktop", "web", "headless", "android"}) {
    services().info.platform = platform;
    engine::LogCapture log;
    EXPECT_FALSE(BTHelper::isAudioOutputUsingBluetooth()) << platform;
    const bool android = std::string(platform) == "android";
    // The answer is false everywhere, so the log line is what reveals whether the native class was
    // tried.
    EXPECT_EQ(log.count("Creating Android Class com.quillmere.bthelperlibrary.BTHelper"),
              android ? 1 : 0)
        << platform;
  }
}

/// The label's rectangle in screen pixels measured from the top-left corner, as the overlays
/// give theirs.
OverlayRect topLeftPixels(const engine::ui::Text& label) {
  // Corner 0 is the bottom left, 1 the top left and 2 the top right. Screen y grows upwards, so
  // the top edge is subtracted from the screen height to measure from the top.
  const auto corners = label.rectTransform().screenCorners();
  const int screenHeight = engine::screenSize().height;
  // The cast cuts towards zero, so half is added away from zero first: 31.6 becomes 32 and -0.6
  // becomes -1.
  const auto round = [](float v) { return static_cast<int>(v + (v < 0 ? -0.5f : 0.5f)); };
  return {round(corners[1].x), round(static_cast<float>(screenHeight) - corners[1].y),
          round(corners[2].x - corners[1].x), round(corners[1].y - corners[0].y)};
}

/// The label's font size in screen pixels.
float fontPixels(const engine::ui::Text& label) {
  // Font size is in canvas units, and the canvas scale turns it into pixels. The label must be a
  // direct child of the object holding the canvas, because the lookup is not checked for null.
  return label.fontSize() *
         label.object().parent()->getComponent<engine::ui::Canvas>()->scaleFactor();
}

// Compares field by field, so a failure names the coordinate that is off.
void expectRect(OverlayRect actual, OverlayRect expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.width, expected.width);
  EXPECT_EQ(actual.height, expected.height);
}

TEST_F(DeviceTest, OverlaysSwitchThemselvesOffWithoutTheirFlags) {
  auto& fps = engine::SceneObject::create("Fps").addComponent<FPSDisplay>();
  auto& hw = engine::SceneObject::create("Hw").addComponent<HWDisplay>();
  // The displays decide on their own once frames run. Without a flag they must disable themselves
  // before building a label, gathering facts or creating a canvas.
  headless_.app->runFrames(3);
  EXPECT_FALSE(fps.enabled());
  EXPECT_FALSE(hw.enabled());
  EXPECT_EQ(fps.text(), nullptr);
  EXPECT_EQ(hw.text(), nullptr);
  EXPECT_TRUE(hw.hwData.empty());
  EXPECT_TRUE(headless_.app->scenes().findObjectsOfType<engine::ui::Canvas>().empty());
}

TEST_F(DeviceTest, FPSDisplayLabelShowsMillisecondsAndRate) {
  // Milliseconds keep one decimal and the rate none: 1/60 s is 16.67 ms, shown as 16.7. A zero
  // frame time must show 0 fps instead of dividing by it.
  const std::pair<float, const char*> cases[] = {{1.0f / 60, "16.7 ms (60 fps)"},
                                                 {1.0f / 30, "33.3 ms (30 fps)"},
                                                 {0.1f, "100.0 ms (10 fps)"},
                                                 {0.0f, "0.0 ms (0 fps)"}};
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(FPSDisplay::label(seconds), text) << seconds;
}

TEST_F(DeviceTest, FPSDisplaySmoothsTheUnscaledFrameTime) {
  DebugFlags::displayFPS = true;
  // With the time scale at 0 the scaled frame time is 0 as well, so the average can only move if
  // the display uses the unscaled time.
  engine::time().setTimeScale(0);
  headless_.backend->queueFrameLengths({0.05, 0.05, 0.1});
  auto& fps = engine::SceneObject::create("Fps").addComponent<FPSDisplay>();
  // Each frame moves the average a tenth of the way to the new frame time, starting from 0: 0.05 ×
  // 0.1 = 0.005, then 0.005 + 0.045 × 0.1 = 0.0095, then 0.0095 + 0.0905 × 0.1 = 0.01855.
  const float expected[] = {0.005f, 0.0095f, 0.01855f};
  for (float smoothed : expected) {
    headless_.app->step();
    EXPECT_NEAR(fps.deltaTime, smoothed, 1e-6f);
  }
  ASSERT_NE(fps.text(), nullptr);
  EXPECT_EQ(fps.text()->text(), FPSDisplay::label(fps.deltaTime));
}

TEST_F(DeviceTest, OverlaysSitAtTheirPixelPlacesOnEveryScreen) {
  DebugFlags::displayFPS = DebugFlags::displayHWInfo = true;
  struct Case {
    engine::ScreenSize screen;
    OverlayRect fpsRect;
    float fpsFont;
    OverlayRect hwRect;  // width and height swapped for portrait
    float hwFont;
  };
  // The frame rate strip is a fortieth of the screen height, and its font a thirtieth of it cut to
  // a whole number: 1280 / 30 = 42.67 gives 42. The hardware font is a thirtieth of the width, so
  // 1080 gives 36. Offsets stay the same on every screen.
  const Case cases[] = {
      {{1080, 1920}, {0, 120, 1080, 48}, 64, {30, 30, 1920, 1080}, 36},
      {{720, 1280}, {0, 120, 720, 32}, 42, {30, 30, 1280, 720}, 24},
      {{1440, 2960}, {0, 120, 1440, 74}, 98, {30, 30, 2960, 1440}, 48},
  };
  for (const Case& c : cases) {
    // The size is set before the overlays exist, so they are laid out for this screen from their
    // first frame.
    engine::setHeadlessScreenSize(c.screen);
    auto& fps = engine::SceneObject::create("Fps").addComponent<FPSDisplay>();
    auto& hw = engine::SceneObject::create("Hw").addComponent<HWDisplay>();
    headless_.app->runFrames(2);
    ASSERT_NE(fps.text(), nullptr);
    ASSERT_NE(hw.text(), nullptr);
    expectRect(topLeftPixels(*fps.text()), c.fpsRect);
    expectRect(topLeftPixels(*hw.text()), c.hwRect);
    EXPECT_NEAR(fontPixels(*fps.text()), c.fpsFont, 0.01f) << c.screen.height;
    EXPECT_NEAR(fontPixels(*hw.text()), c.hwFont, 0.01f) << c.screen.height;
    EXPECT_EQ(fps.text()->alignment(), engine::ui::Text::Alignment::MIDDLE_CENTER);
    EXPECT_EQ(hw.text()->alignment(), engine::ui::Text::Alignment::UPPER_LEFT);
    for (const engine::ui::Text* label : {fps.text(), hw.text()}) {
      EXPECT_FLOAT_EQ(label->color().a, 0.3f);
      // With no channel above 1, a product of 1 means that all three are 1, so the text is white.
      EXPECT_FLOAT_EQ(label->color().r * label->color().g * label->color().b, 1);
    }
    // Both overlays are removed and a frame is run, so their canvases are gone before the next
    // screen size is set.
    fps.object().destroy();
    hw.object().destroy();
    headless_.app->step();
  }
}

TEST_F(DeviceTest, HWDisplayShowsTheEightFacts) {
  DebugFlags::displayHWInfo = true;
  engine::GraphicsInfo graphics;
  graphics.apiName = "WebGL 2.0";
  graphics.maxTextureSize = 16384;
  graphics.supportsInstancing = true;
  // The facts are installed before the display is created. Graphics memory and the multithreading
  // flag keep their defaults, which appear as 0 and False in the expected text.
  engine::setHeadlessGraphicsInfo(graphics);
  services().info.deviceModel = "browser";
  services().info.processorCount = 8;
  services().info.systemMemoryMB = 4096;
  auto& hw = engine::SceneObject::create("Hw").addComponent<HWDisplay>();
  headless_.app->step();
  // Pins the order of the facts, the capitalised True and False, and the line break after the last
  // entry as well.
  const std::string facts =
      "Device type = browser\n"
      "Device graphics = WebGL 2.0\n"
      "Device graphics mem = 0\n"
      "Device graphicsMultiThreaded = False\n"
      "Max texture size = 16384\n"
      "Processor count = 8\n"
      "Supports instancing = True\n"
      "System memory = 4096\n";
  EXPECT_EQ(hw.hwData, facts);
  ASSERT_NE(hw.text(), nullptr);
  EXPECT_EQ(hw.text()->text(), facts);
}

TEST_F(DeviceTest, OverlayCanvasesGoWithTheirDisplays) {
  DebugFlags::displayFPS = DebugFlags::displayHWInfo = true;
  auto& fps = engine::SceneObject::create("Fps").addComponent<FPSDisplay>();
  auto& hw = engine::SceneObject::create("Hw").addComponent<HWDisplay>();
  headless_.app->step();
  auto& scenes = headless_.app->scenes();
  EXPECT_EQ(scenes.findObjectsOfType<engine::ui::Canvas>().size(), 2u);
  // Destroying one display must take only its own canvas along; the other overlay's canvas has to
  // remain. Counts are read after a step, once the removal has been carried out.
  fps.object().destroy();
  headless_.app->step();
  EXPECT_EQ(scenes.findObjectsOfType<engine::ui::Canvas>().size(), 1u);
  hw.object().destroy();
  headless_.app->step();
  EXPECT_TRUE(scenes.findObjectsOfType<engine::ui::Canvas>().empty());
}

}  // namespace
}  // namespace game
