// The in-game feedback drawn on a real GL ES context (SDL's offscreen driver, a 540 × 960 window:
// a quarter of the canvas reference, so 4 canvas units a pixel) with the built pictures and
// fonts: full hearts against an emptied one, and each judgement word in its colour. A failing
// test writes its frame to a PNG named after it; FLICKBEAT_FEEDBACK_SCREENSHOT keeps every frame
// as "<that prefix><test>.png".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/render.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/ui_colors.h"
#include "game/gameplay/judge/heart_in_game_display.h"
#include "game/gameplay/judge/motion_control_results.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

// Canvas units cover 2160 × 3840 at this ratio; both pixel helpers divide by UNITS_PER_PIXEL, so
// the window size and the ratio must change together.
constexpr int WIDTH = 540, HEIGHT = 960;
constexpr float UNITS_PER_PIXEL = 4;

class FeedbackDrawingTest : public ::testing::Test {
 protected:
  // Runs once per suite, so the tests of a suite share one GL context while each gets its own
  // GameWorld. WordColourTest inherits this and opens a window for its own suite. The driver
  // variable has to be set before the window opens, since SDL picks its video driver when it
  // initialises.
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window_ = engine::SdlWindow::open({"feedback test", WIDTH, HEIGHT, false, false, false});
  }
  static void TearDownTestSuite() { window_.reset(); }
  // A failed assertion here skips the test body but not TearDown(), which then finds frame_ still
  // empty and writes nothing.
  void SetUp() override {
    ASSERT_TRUE(window_) << "no GL ES 3.0 context on SDL's offscreen driver";
    window_->renderer().attach(world.app());
    canvas = &engine::SceneObject::create("Canvas");
    canvas->addComponent<engine::ui::Canvas>();
  }
  void TearDown() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + ".png";
    // Parameterised suite and test names contain slashes, which would be read as directories:
    // "Types/WordColourTest" becomes "Types_WordColourTest" in the file name.
    for (char& c : name)
      c = c == '/' ? '_' : c;
    const char* keep = std::getenv("FLICKBEAT_FEEDBACK_SCREENSHOT");
    // Without the variable the prefix is empty, so a failing test's picture lands in the working
    // directory. A test that never called render() has no frame to write.
    if (!frame_.empty() && (HasFailure() || keep))
      engine::writePng(frame_, (keep ? keep : "") + name);
  }
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
  // one: 0.1 s gives 6 frames, 0.25 s gives 15.
  void runSeconds(double seconds) { world.app().runFrames(static_cast<int>(seconds * 60 + 0.5)); }
  void render() {
    // The capture is asked for before the step that draws it. That step also moves the clock on,
    // so the picture is one frame later than the preceding runSeconds() reached.
    window_->renderer().captureNextFrame();
    world.app().step();
    frame_ = *window_->renderer().takeCapture();
  }
  // The mean colour of the 7 × 7 pixels around a canvas point (canvas centre = screen centre).
  Color meanAround(Vec2 point) const {
    const int cx = static_cast<int>(WIDTH / 2 + point.x / UNITS_PER_PIXEL);
    // Canvas y grows upwards and pixel rows grow downwards, hence the minus: the point (400, 200)
    // is read around pixel (370, 430).
    const int cy = static_cast<int>(HEIGHT / 2 - point.y / UNITS_PER_PIXEL);
    Color sum{0, 0, 0, 0};
    for (int y = cy - 3; y <= cy + 3; ++y) {
      for (int x = cx - 3; x <= cx + 3; ++x) {
        const Color c = frame_.pixel(x, y);
        sum = {sum.r + c.r / 49, sum.g + c.g / 49, sum.b + c.b / 49, 1};
      }
    }
    return sum;
  }
  // Pixels of the canvas rectangle `size` around its centre within `tolerance` of `color`.
  int countNear(Color color, Vec2 size, float tolerance = 0.06f) const {
    int count = 0;
    // The loops run from -half up to but not including +half, so a 400 × 200 unit rectangle scans
    // 100 × 50 pixels.
    const int halfW = static_cast<int>(size.x / UNITS_PER_PIXEL / 2);
    const int halfH = static_cast<int>(size.y / UNITS_PER_PIXEL / 2);
    for (int y = HEIGHT / 2 - halfH; y < HEIGHT / 2 + halfH; ++y) {
      for (int x = WIDTH / 2 - halfW; x < WIDTH / 2 + halfW; ++x) {
        const Color c = frame_.pixel(x, y);
        // Each channel must match by itself and alpha is ignored. Blended pixels at the edges of
        // letters fall outside the tolerance, so this counts the solid inside of the strokes.
        count += std::abs(c.r - color.r) <= tolerance && std::abs(c.g - color.g) <= tolerance &&
                 std::abs(c.b - color.b) <= tolerance;
      }
    }
    return count;
  }

  static std::unique_ptr<engine::SdlWindow> window_;
  GameWorld world;
  engine::SceneObject* canvas = nullptr;
  engine::Image frame_;
};

std::unique_ptr<engine::SdlWindow> FeedbackDrawingTest::window_;

TEST_F(FeedbackDrawingTest, TwoFullHeartsAndAnEmptiedOne) {
  HeartInGameDisplay& display = createHeartInGameDisplay(*canvas);
  runSeconds(0.1);
  render();
  for (float x : {-HEART_PITCH, 0.0f, HEART_PITCH})
    EXPECT_LT(meanAround({x, 0}).r, 0.15f) << "empty before the fill, at " << x;

  display.animateIn();
  // All three fills must have started before the removal, because a heart lost during the fill is
  // never filled and the last check would then prove nothing about emptying.
  runSeconds(0.6);
  display.removeOneHeart();
  runSeconds(0.5);
  render();
  for (float x : {-HEART_PITCH, 0.0f}) {
    const Color full = meanAround({x, 0});
    EXPECT_GT(full.r, 0.8f) << "a full heart is red at its centre, at " << x;
    // The green limit tells red from white, which would pass the red check alone.
    EXPECT_LT(full.g, 0.45f) << x;
  }
  EXPECT_LT(meanAround({HEART_PITCH, 0}).r, 0.15f) << "the emptied heart shows only its outline";
}

struct WordCase {
  const char* type;
  Color color;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WordColourTest : public FeedbackDrawingTest,
                       public ::testing::WithParamInterface<WordCase> {};

TEST_P(WordColourTest, TheWordShowsInItsColourAndNoOther) {
  MotionControlResults& results = createMotionControlResults(*canvas);
  runSeconds(0.1);
  results.animateNextResult(GetParam().type);
  // Long enough for the clip to bring the word up from transparent, and short enough to come
  // before it has faded away again.
  runSeconds(0.25);
  render();
  EXPECT_GT(countNear(GetParam().color, RESULTS_SIZE), 150) << "the word's own colour";
  for (const Color other :
       {UIColors::green, UIColors::orange, UIColors::brightRed, UIColors::white}) {
    // The comparison is by colour, not by type, because "bad" and "too_early" share brightRed.
    if (other == GetParam().color)
      continue;
    // A few stray pixels are allowed, since blending at the edges can happen to pass near another
    // colour.
    EXPECT_LT(countNear(other, RESULTS_SIZE), 10) << other.r << ", " << other.g << ", " << other.b;
  }
}

INSTANTIATE_TEST_SUITE_P(Types, WordColourTest,
                         ::testing::Values(WordCase{"perfect", UIColors::green},
                                           WordCase{"good", UIColors::orange},
                                           WordCase{"bad", UIColors::brightRed},
                                           WordCase{"too_early", UIColors::brightRed},
                                           WordCase{"inverted", UIColors::white}),
                         [](const auto& info) { return std::string(info.param.type); });

}  // namespace
}  // namespace game
