// The player figure and the background drawn on a real GL ES context (SDL's offscreen driver, a
// 540 × 960 portrait screen shown pixel for pixel): the ring's colour at rest, after a move's
// tint and in a miss's red flash; the bottom gradient's colour before and after a segment
// change; and the whole backdrop with the figure on the player line. Set
// FLICKBEAT_FIGURE_SCREENSHOT to a file name to keep the last frame as a PNG; a failing test
// writes its frame too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/render.h"
#include "game/foundation/colors.h"
#include "game/foundation/ui_colors.h"
#include "game/visual/background_grid.h"
#include "game/visual/dimensions.h"
#include "game/visual/player_node.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

constexpr int WIDTH = 540, HEIGHT = 960;
const engine::Color TINT{0.9f, 0.6f, 0.1f, 1};

/// The colour scaled so that its largest channel is 1: what a tint looks like at any brightness.
engine::Color hue(engine::Color c) {
  const float top = std::max({c.r, c.g, c.b, 1e-6f});
  return {c.r / top, c.g / top, c.b / top, 1};
}

::testing::AssertionResult sameHue(engine::Color actual, engine::Color expected) {
  const engine::Color a = hue(actual), e = hue(expected);
  const float t = 0.06f;
  if (std::abs(a.r - e.r) <= t && std::abs(a.g - e.g) <= t && std::abs(a.b - e.b) <= t)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", "
                                       << actual.b << ") is not of the hue of (" << expected.r
                                       << ", " << expected.g << ", " << expected.b << ")";
}

class FigureDrawingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window_ = engine::SdlWindow::open({"figure test", WIDTH, HEIGHT, false, false, false});
  }
  static void TearDownTestSuite() { window_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(window_) << "no GL ES 3.0 context on SDL's offscreen driver";
    world_ = std::make_unique<GameWorld>();
    window_->renderer().attach(world_->app());
    camera_ = &engine::SceneObject::create("Main Camera");
    camera_->setLocalPosition({0, 0, -300});
    camera_->addComponent<engine::Camera>().setOrthographicSize(HEIGHT * 0.5f / 100);
  }

  void TearDown() override {
    const char* keep = std::getenv("FLICKBEAT_FIGURE_SCREENSHOT");
    if (!frame_.empty() && (keep || HasFailure())) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      engine::writePng(frame_, keep ? std::string(keep)
                                    : std::string("FigureDrawingTest_") + info->name() + ".png");
    }
    player_.reset();
    world_.reset();
  }

  /// A visible figure with its ring centred on world (0, y).
  PlayerNode& figure(float y = 0) {
    player_ = std::make_unique<PlayerNode>(PlayerLevel::PLAYER_LEVEL_1);
    player_->reparent(*camera_);
    player_->masterNode->setLocalPosition({0, y, 300});
    player_->setCenterHUDAlpha(1);
    player_->centerHUD->setLocalScale({1.25f, 1.25f, 1});
    return *player_;
  }

  void runSeconds(double seconds) {
    world_->app().runFrames(static_cast<int>(std::lround(seconds * 60)));
  }
  const engine::Image& render() {
    window_->renderer().captureNextFrame();
    world_->app().step();
    frame_ = *window_->renderer().takeCapture();
    return frame_;
  }

  /// The pixels within `inner` to `outer` screen pixels of world (0, y).
  std::vector<engine::Color> around(float y, float inner, float outer) const {
    const float cx = WIDTH / 2.0f, cy = HEIGHT / 2.0f - y * 100;
    std::vector<engine::Color> found;
    for (int py = static_cast<int>(cy - outer); py <= static_cast<int>(cy + outer); ++py) {
      for (int px = static_cast<int>(cx - outer); px <= static_cast<int>(cx + outer); ++px) {
        const float d = std::hypot(static_cast<float>(px) - cx, static_cast<float>(py) - cy);
        if (d >= inner && d <= outer)
          found.push_back(frame_.pixel(px, py));
      }
    }
    return found;
  }
  /// The mean hue of the brightest of `pixels`: the core of what is drawn there.
  static engine::Color coreHue(std::vector<engine::Color> pixels) {
    const auto brightness = [](engine::Color c) { return c.r + c.g + c.b; };
    const std::size_t count = std::min<std::size_t>(pixels.size(), 100);
    std::partial_sort(
        pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(count), pixels.end(),
        [&](engine::Color a, engine::Color b) { return brightness(a) > brightness(b); });
    engine::Color mean{0, 0, 0, 1};
    for (std::size_t i = 0; i < count; ++i) {
      const engine::Color h = hue(pixels[i]);
      mean = {mean.r + h.r / count, mean.g + h.g / count, mean.b + h.b / count, 1};
    }
    return mean;
  }
  /// The brightest pixel of the lower third of the screen.
  engine::Color brightestLow() const {
    engine::Color best{0, 0, 0, 1};
    for (int py = HEIGHT * 2 / 3; py < HEIGHT; py += 2) {
      for (int px = 0; px < WIDTH; px += 2) {
        const engine::Color c = frame_.pixel(px, py);
        if (c.r + c.g + c.b > best.r + best.g + best.b)
          best = c;
      }
    }
    return best;
  }
  /// The pixels around the ring's radius on screen, give or take the tremble.
  std::vector<engine::Color> ringPixels(float y = 0) const {
    const float r = Dimensions::playerRadius() * PlayerNode::centerHUDScale;
    return around(y, r * 0.85f, r * 1.1f);
  }
  engine::Color ring() const { return coreHue(ringPixels()); }

  static std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<GameWorld> world_;
  std::unique_ptr<PlayerNode> player_;
  engine::SceneObject* camera_ = nullptr;
  engine::Image frame_;
};

std::unique_ptr<engine::SdlWindow> FigureDrawingTest::window_;

TEST_F(FigureDrawingTest, TheRingShowsItsColourThenAMovesTintThenAMisssRed) {
  PlayerNode& player = figure();
  render();
  EXPECT_TRUE(sameHue(ring(), player.normalColor));

  // render() runs a frame of its own: each wait stops one frame short.
  player.lerpToColorAndBack(TINT, 0.5f);
  runSeconds(0.25 - 1.0 / 60);
  render();
  EXPECT_TRUE(sameHue(ring(), TINT));

  runSeconds(0.5);
  player.redFlash(false);
  runSeconds(0.1 - 1.0 / 60);
  render();
  EXPECT_TRUE(sameHue(ring(), UIColors::brightRed));
  runSeconds(0.4);
  render();
  EXPECT_TRUE(sameHue(ring(), player.normalColor)) << "back to its colour";
}

TEST_F(FigureDrawingTest, TheBottomGradientTakesTheNewSegmentsColour) {
  auto& grid = engine::SceneObject::create("BackgroundGrid").addComponent<BackgroundGrid>();
  grid.mainCamera = camera_;
  runSeconds(1.0 / 60);
  grid.setup();
  for (const auto* hidden : {&grid.topGradient, &grid.backgroundNoiseRoot,
                             &grid.backgroundStarsRoot, &grid.backgroundDotsRoot})
    (*hidden)->setActive(false);
  render();
  EXPECT_TRUE(sameHue(brightestLow(), Colors::particleSystemColor2(ColorScheme::COLOR_GREEN)));

  const engine::Color red2 = Colors::particleSystemColor2(ColorScheme::COLOR_RED);
  grid.lerpColors(Colors::particleSystemColor(ColorScheme::COLOR_RED), red2, 0.75f);
  runSeconds(0.8);
  render();
  EXPECT_TRUE(sameHue(brightestLow(), red2));
}

TEST_F(FigureDrawingTest, TheFigureStandsOnThePlayerLineOverTheWholeBackdrop) {
  auto& grid = engine::SceneObject::create("BackgroundGrid").addComponent<BackgroundGrid>();
  grid.mainCamera = camera_;
  runSeconds(1.0 / 60);
  grid.setup();
  PlayerNode& player = figure();
  player.startAtBottomPosition();
  player.animateIn(1);
  runSeconds(4);
  std::vector<float> spectrum(64);
  for (std::size_t i = 0; i < spectrum.size(); ++i)
    spectrum[i] = 1.5f + 1.5f * std::sin(static_cast<float>(i) * 0.4f);
  player.setFrequencies(spectrum);
  engine::rhythm::BeatTrack beats("Beats");
  for (int i = 0; i < 4; ++i)
    beats.add({.index = i, .timestamp = 0.3 + 0.5 * i, .bpm = 120, .hasMotionControl = i % 2 == 1});
  player.beatsToSkip = 0;
  player.updateBeatsUI(0, beats, 120);
  grid.scrollDownByOffset(0.03f);
  render();
  // The ring's opaque core shows its colour exactly, in front of everything behind it.
  const auto pixels = ringPixels(player.bottomPositionY);
  const auto core = std::count_if(pixels.begin(), pixels.end(), [&](engine::Color c) {
    return std::abs(c.r - player.normalColor.r) < 0.02f &&
           std::abs(c.g - player.normalColor.g) < 0.02f && c.b > 0.98f;
  });
  EXPECT_GT(core, 300) << "a ring of " << Dimensions::playerRadius() << " pixels";
  const engine::Color backdrop = frame_.pixel(WIDTH / 2, HEIGHT / 4);
  EXPECT_GT(backdrop.r + backdrop.g + backdrop.b, 0.02f) << "the backdrop is not black";
}

}  // namespace
}  // namespace game
