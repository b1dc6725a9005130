// The dots drawn on a real GL ES context (SDL's offscreen driver, 200 × 200 pixels, one world
// unit per 100 pixels): forty tilted dots of every kind are two draw calls (their glows, then
// the dots) plus one for diamonds, the batched picture is the one drawn a material per dot, and
// a dot shows its own colour with its glow beneath it. A failing test writes its frame as PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/render.h"
#include "engine/services/services.h"
#include "game/foundation/asset_loader.h"
#include "game/visual/back_dot.h"
#include "game/visual/front_dot.h"
#include "game/visual/left_dot.h"
#include "game/visual/right_dot.h"
#include "game/visual/up_dot.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

constexpr int SIZE = 200;

class DotsRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window_ = engine::SdlWindow::open({"dots test", SIZE, SIZE, false, false, false});
  }
  static void TearDownTestSuite() { window_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(window_) << "no GL ES 3.0 context on SDL's offscreen driver";
    world_ = std::make_unique<GameWorld>();
    dynamic_cast<engine::RecordingServices&>(engine::services()).info.processorCount = 8;
    window_->renderer().attach(world_->app());
    AssetLoader::initializeScrollAtlas();
    ASSERT_TRUE(AssetLoader::scrollElementsAtlas) << "set FLICKBEAT_ASSET_ROOT to a baked tree";
    auto& cameraObject = engine::SceneObject::create("Main Camera");
    cameraObject.setLocalPosition({0, 0, -10});
    cameraObject.addComponent<engine::Camera>().setOrthographicSize(1);
    track_ = &engine::SceneObject::create("Track");
  }

  void TearDown() override {
    if (HasFailure() && !frame_.empty()) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      engine::writePng(frame_, std::string("DotsRenderTest_") + info->name() + ".png");
    }
    dots_.clear();
    world_.reset();
  }

  const engine::Image& render() {
    window_->renderer().captureNextFrame();
    world_->app().step();
    frame_ = *window_->renderer().takeCapture();
    return frame_;
  }
  const engine::PassStats& pass() const {
    static const engine::PassStats none;
    const engine::PassStats* p = window_->renderer().stats().pass("Main Camera");
    return p ? *p : none;
  }
  /// The pixel at world point (x, y).
  engine::Color at(float x, float y) const {
    return frame_.pixel(static_cast<int>(std::floor((x + 1) * SIZE / 2)),
                        static_cast<int>(std::floor((1 - y) * SIZE / 2)));
  }

  /// A dot of kind `k` (0 to 4) at (x, y), `size` times its sprite's size, fully visible; a
  /// forward dot with its diamond when `diamond`.
  ScrollingDot& dot(int k, float x, float y, float size, bool diamond = false) {
    std::unique_ptr<ScrollingDot> d;
    switch (k % 5) {
      case 0:
        d = std::make_unique<FrontDot>(*track_);
        break;
      case 1:
        d = std::make_unique<BackDot>(*track_);
        break;
      case 2:
        d = std::make_unique<LeftDot>(*track_);
        break;
      case 3:
        d = std::make_unique<RightDot>(*track_);
        break;
      default:
        d = std::make_unique<UpDot>(*track_);
    }
    if (auto* front = dynamic_cast<FrontDot*>(d.get()); front && diamond)
      front->activateDiamond();
    // A forward dot applies its base scale twice.
    const float scale = size / (d->baseScale * (k % 5 == 0 ? d->baseScale : 1));
    d->setScale(scale, scale);
    d->setPosition(x, y);
    d->setAlpha(1);
    dots_.push_back(std::move(d));
    return *dots_.back();
  }

  /// Forty dots of every kind on a grid, each tilted by its own amount; four are diamonds.
  void fortyDots() {
    for (int i = 0; i < 40; ++i) {
      dot(i, -0.875f + 0.25f * (i % 8), -0.8f + 0.4f * (i / 8), 0.6f, i % 10 == 0)
          .setPerspectiveAmount(0.05f * i);
    }
  }

  static std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<GameWorld> world_;
  engine::SceneObject* track_ = nullptr;
  std::vector<std::unique_ptr<ScrollingDot>> dots_;
  engine::Image frame_;
};

std::unique_ptr<engine::SdlWindow> DotsRenderTest::window_;

TEST_F(DotsRenderTest, FortyTiltedDotsAreOneCallForTheGlowsOneForTheDotsOneForDiamonds) {
  fortyDots();
  render();
  ASSERT_TRUE(dots_.front()->usePerspectiveShader);
  EXPECT_EQ(pass().sprites, 84);
  EXPECT_EQ(pass().drawCalls, 3);
}

TEST_F(DotsRenderTest, TheBatchedPictureIsTheOneDrawnAMaterialPerDot) {
  fortyDots();
  const engine::Image batched = render();
  for (engine::SceneObject* part : track_->children()) {
    auto* sprite = part->getComponent<engine::SpriteRenderer>();
    sprite->setMaterial(sprite->material()->clone());
  }
  const engine::Image separate = render();
  EXPECT_EQ(pass().drawCalls, 84);
  EXPECT_TRUE(batched.rgba == separate.rgba);
  // The tilts are in the batched picture: flat dots draw another one.
  for (auto& d : dots_)
    d->setPerspectiveAmount(0);
  EXPECT_FALSE(render().rgba == batched.rgba);
}

TEST_F(DotsRenderTest, ADotShowsItsColourWithItsGlowBeneathIt) {
  // The kick sprite at its own size: 93 pixels across, its glow 213 (larger than the frame).
  ScrollingDot& kick = dot(0, 0, 0, 1);
  const engine::Rect r = kick.sceneObject->getComponent<engine::SpriteRenderer>()->sprite()->rect;
  ASSERT_NEAR(r.width, 93, 1) << "the 720 artwork is expected on a 200-pixel screen";
  render();
  const engine::Color centre = at(0, 0);
  EXPECT_GT(centre.r, 0.95f);  // the dot's white core, drawn over the glow's blue centre
  EXPECT_GT(centre.b, 0.95f);
  const engine::Color ring = at(0.2f * 93 / 100, 0);  // the dot's blue rim
  EXPECT_LT(ring.r, 0.6f);
  EXPECT_GT(ring.b, 0.95f);
  const engine::Color glowOnly = at(0.53f, 0);  // beyond the dot, inside its glow
  EXPECT_GT(glowOnly.b, 0.05f);
  EXPECT_GT(glowOnly.b, glowOnly.r);

  kick.glow->getComponent<engine::SpriteRenderer>()->setAlpha(0);
  render();
  EXPECT_EQ(at(0, 0), centre);  // the dot hides the glow where it is opaque
  EXPECT_EQ(at(0.53f, 0).b, 0);
  kick.glow->getComponent<engine::SpriteRenderer>()->setAlpha(1);
  kick.sceneObject->getComponent<engine::SpriteRenderer>()->setAlpha(0);
  render();
  EXPECT_LT(at(0, 0).r, 0.6f);  // the glow's own blue centre
}

}  // namespace
}  // namespace game
