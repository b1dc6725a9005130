// The forward tutorial drawn on a real GL ES context (SDL's offscreen driver, 540 × 960) with
// the built pictures: played to its end by flicks, the completion dialog must show over the
// game screen — its panel where the frame before was the ramp, its button in the button's blue.
// FLICKBEAT_TUTORIAL_SCREENSHOT=<prefix> keeps the two frames as "<prefix>before.png" and
// "<prefix>dialog.png"; a failing test writes them to the working folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/render.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/modal.h"
#include "tests/game/tutorial/scene_play.h"

namespace game {
namespace {

constexpr int WIDTH = 540, HEIGHT = 960;

GameWorldDef smallScreen() {
  GameWorldDef def = ScenePlay::capableDevice();
  def.screen = {WIDTH, HEIGHT};
  return def;
}

float distance(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(TutorialDrawingTest, TheCompletionDialogShowsOverTheGameScreen) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ScenePlay p(smallScreen());
  auto window = engine::SdlWindow::open({"tutorial test", WIDTH, HEIGHT, false, false, false});
  ASSERT_TRUE(window) << "no GL ES 3.0 context on SDL's offscreen driver";
  ASSERT_TRUE(p.open("poum"));
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(p.hitNextTarget()) << i;
  // Drawn from here on only: the frames before need no pictures.
  window->renderer().attach(p.world.app());
  const auto capture = [&] {
    window->renderer().captureNextFrame();
    p.world.app().step();
    return *window->renderer().takeCapture();
  };
  const engine::Image before = capture();
  ASSERT_TRUE(p.hitNextTarget());
  p.world.app().runFrames(90);  // the run's 0.75 s, then the dialog's entry
  ASSERT_TRUE(p.controller->modal);
  const engine::Image dialog = capture();
  const char* keep = std::getenv("FLICKBEAT_TUTORIAL_SCREENSHOT");
  const std::string prefix = keep ? keep : "TutorialDrawingTest_";
  const auto corners =
      engine::ui::RectTransform::of(p.controller->modal->okButton->object()).screenCorners();
  // Left of the caption, on the button's face.
  const engine::Vec2 button{corners[0].x + 0.12f * (corners[2].x - corners[0].x),
                            (corners[0].y + corners[2].y) * 0.5f};
  // Screen points have y up; the image's rows go down.
  const int bx = static_cast<int>(button.x), by = HEIGHT - static_cast<int>(button.y);
  const engine::Color blue{0x64 / 255.0f, 0xb1 / 255.0f, 0xd1 / 255.0f, 1};
  EXPECT_LT(distance(dialog.pixel(bx, by), blue), 0.45f);
  EXPECT_GT(distance(dialog.pixel(WIDTH / 2, HEIGHT / 2), before.pixel(WIDTH / 2, HEIGHT / 2)),
            0.05f);
  if (keep || ::testing::Test::HasFailure()) {
    engine::writePng(before, prefix + "before.png");
    engine::writePng(dialog, prefix + "dialog.png");
  }
}

}  // namespace
}  // namespace game
