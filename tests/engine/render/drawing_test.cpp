// Sprites: drawing order, blending, batching, flipping, cameras and masks, probed in pixels.
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

// Builds small scenes of coloured squares, renders them and compares single pixels, named by world
// position, with the colour that should have won there. Sorting and blending run one test body
// over a table of cases, while the other tests each set up one fixed scene. Where sprites overlap,
// creation order settles equal keys, so the order of the calls that make them is part of the test.
// The batching tests read the renderer's counters instead of pixels, which are valid only after a
// render.
constexpr Color RED{1, 0, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};

// The keys stand from strongest to weakest: layer, order within the layer, then z, where the
// smaller value is nearer the camera.
struct OrderCase {
  const char* name;
  const char* redLayer;
  int redOrder;
  float redZ;
  const char* blueLayer;
  int blueOrder;
  float blueZ;
  bool redInFront;
};

class OrderTest : public RenderTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderTest, FrontSpriteOwnsTheOverlap) {
  const OrderCase& c = GetParam();
  // Red is created first, so only the keys can put it in front.
  auto& red = square(RED, 0.6f, {-0.1f, 0, c.redZ});
  red.setSortingLayer(c.redLayer);
  red.setSortingOrder(c.redOrder);
  auto& blue = square(BLUE, 0.6f, {0.1f, 0, c.blueZ});
  blue.setSortingLayer(c.blueLayer);
  blue.setSortingOrder(c.blueOrder);
  render();
  // Red spans -0.4 to 0.2 and blue -0.2 to 0.4, so the origin lies in the overlap. The probes at
  // -0.35 and 0.35 each touch one square only and show that both were drawn.
  EXPECT_TRUE(near(at(0, 0), c.redInFront ? RED : BLUE));
  EXPECT_TRUE(near(at(-0.35f, 0), RED));
  EXPECT_TRUE(near(at(0.35f, 0), BLUE));
}

// Most rows set a weaker key against a stronger one. In LowerLayerBehind red has the higher order
// and the nearer z, yet loses because its layer is below. In the tie all keys are equal, so blue,
// made later, covers red.
INSTANTIATE_TEST_SUITE_P(
    Keys, OrderTest,
    ::testing::Values(OrderCase{"LayerBeatsOrder", "PlayerHigh", 0, 0, "Default", 50, 0, true},
                      OrderCase{"LowerLayerBehind", "Gradients", 9, -5, "Stars", 0, 5, false},
                      OrderCase{"OrderInLayer", "Default", 2, 0, "Default", 1, 0, true},
                      OrderCase{"NearerInFront", "Dots", 0, -1, "Dots", 0, 1, true},
                      OrderCase{"FartherBehind", "Dots", 0, 3, "Dots", 0, 2, false},
                      OrderCase{"TieKeepsCreationOrder", "Pad", 1, 0, "Pad", 1, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct BlendCase {
  const char* name;
  BlendMode mode;
  Color top;
  Color expected;
};

class BlendTest : public RenderTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, ComputedColourOverBase) {
  const BlendCase& c = GetParam();
  // The base is one unit wide and the top half a unit, so (0.4, 0.4) still shows the base alone
  // and proves that the blend stays inside the top square.
  square({0.2f, 0.4f, 1, 1}, 1, {0, 0, 0});
  auto& top = square(c.top, 0.5f, {0, 0, 0});
  top.setSortingOrder(1);
  top.setMaterial(Material::sprite(c.mode));
  render();
  EXPECT_TRUE(near(at(0, 0), c.expected));
  EXPECT_TRUE(near(at(0.4f, 0.4f), {0.2f, 0.4f, 1, 1}));
}

// Worked for red over the base's 0.2: alpha gives 1 × 0.5 + 0.2 × 0.5 = 0.6, additive 0.2 + 1 ×
// 0.5 = 0.7, multiply 0.2 × 0.5 = 0.1. A faded multiply moves its factor towards white, so black
// at half alpha also multiplies by 0.5.
INSTANTIATE_TEST_SUITE_P(
    Modes, BlendTest,
    ::testing::Values(
        BlendCase{"Alpha", BlendMode::ALPHA, {1, 0, 0, 0.5f}, {0.6f, 0.2f, 0.5f, 1}},
        BlendCase{"Additive", BlendMode::ADDITIVE, {1, 0.5f, 0, 0.5f}, {0.7f, 0.65f, 1, 1}},
        BlendCase{"Multiply", BlendMode::MULTIPLY, {0.5f, 0.5f, 0.5f, 1}, {0.1f, 0.2f, 0.5f, 1}},
        BlendCase{"MultiplyFaded", BlendMode::MULTIPLY, {0, 0, 0, 0.5f}, {0.1f, 0.2f, 0.5f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, SpritesSharingTextureAndMaterialBatchIntoOneCall) {
  for (int i = 0; i < 50; ++i)
    square(RED, 0.05f, {-0.9f + 0.035f * i, 0, 0});
  render();
  EXPECT_EQ(window_->renderer().stats().sprites, 50);
  EXPECT_EQ(window_->renderer().stats().drawCalls, 1);
}

TEST_F(RenderTest, AlternatingMaterialsSplitBatchesOnlyWhereTheOrderForcesIt) {
  auto additive = Material::sprite(BlendMode::ADDITIVE);
  for (int i = 0; i < 10; ++i) {
    auto& s = square(RED, 0.05f, {-0.9f + 0.1f * i, 0, 0});
    s.setSortingOrder(i);  // interleaved by order: every sprite is its own batch
    if (i % 2)
      s.setMaterial(additive);
  }
  // These ten share one order and the default material, so they form a single call. The last red
  // sprite before them is additive, so they cannot join its batch: ten calls plus one make 11.
  for (int i = 0; i < 10; ++i)
    square(BLUE, 0.05f, {-0.9f + 0.1f * i, 0.5f, 0}).setSortingOrder(100);
  render();
  EXPECT_EQ(window_->renderer().stats().drawCalls, 11);
}

TEST_F(RenderTest, FlipMirrorsThePictureAroundThePivot) {
  Image image = Image::filled(2, 1, RED);
  image.setPixel(1, 0, BLUE);
  auto& object = SceneObject::create("Flipped");
  // Two pixels at scale 50 make one unit, so red fills x from -0.5 to 0 and blue from 0 to 0.5.
  // The probes at ±0.25 hit the middle of each.
  object.setLocalScale({50, 50, 1});
  auto& r = object.addComponent<SpriteRenderer>();
  r.setSprite(Sprite::whole(Texture::fromImage(image, TextureFilter::NEAREST)));
  render();
  EXPECT_TRUE(near(at(-0.25f, 0), RED));
  r.setFlip(true, false);
  render();
  EXPECT_TRUE(near(at(-0.25f, 0), BLUE));
  EXPECT_TRUE(near(at(0.25f, 0), RED));
}

TEST_F(RenderTest, CameraConvertsBetweenScreenPixelsAndWorldPoints) {
  // The view is two units across 200 pixels, so a pixel is 0.01 units. With the camera at (2, 1),
  // pixel (0, 200) is the top-left corner (1, 2), as screen y counts upwards. The way back takes x
  // 2.5 to 100 + 0.5 × 100 = 150.
  camera().object().setLocalPosition({2, 1, -10});
  const Vec3 centre = camera().screenToWorldPoint({100, 100});
  EXPECT_NEAR(centre.x, 2, 1e-4);
  EXPECT_NEAR(centre.y, 1, 1e-4);
  const Vec3 corner = camera().screenToWorldPoint({0, 200});
  EXPECT_NEAR(corner.x, 1, 1e-4);
  EXPECT_NEAR(corner.y, 2, 1e-4);
  const Vec2 back = camera().worldToScreenPoint({2.5f, 0.75f, 0});
  EXPECT_NEAR(back.x, 150, 1e-3);
  EXPECT_NEAR(back.y, 75, 1e-3);
}

TEST_F(RenderTest, CamerasDrawInDepthOrderAndDepthOnlyKeepsTheImageBelow) {
  square(RED, 0.4f, {0, 0, 0}).setRenderLayer(0);
  // Each camera's mask admits one render layer, so blue can only come from the second camera and
  // red only from the first.
  camera().setCullingMask(1u << 0);
  auto& overlayObject = SceneObject::create("Overlay");
  overlayObject.setLocalPosition({0, 0, -10});
  auto& overlay = overlayObject.addComponent<Camera>();
  overlay.setOrthographicSize(1);
  overlay.setDepth(5);
  // The second camera draws later and must not paint a background, or the red square and the green
  // around it would be lost.
  overlay.setClearFlags(CameraClear::DEPTH_ONLY);
  overlay.setCullingMask(1u << 3);
  square(BLUE, 0.2f, {0.5f, 0.5f, 0}).setRenderLayer(3);
  camera().setBackgroundColor({0, 1, 0, 1});
  render();
  EXPECT_TRUE(near(at(0, 0), RED));
  EXPECT_TRUE(near(at(0.5f, 0.5f), BLUE));
  EXPECT_TRUE(near(at(-0.7f, -0.7f), {0, 1, 0, 1}));
}

TEST_F(RenderTest, MaskShowsARendererOnlyInsideAndAnotherOnlyOutside) {
  auto& maskObject = SceneObject::create("Mask");
  maskObject.setLocalScale({10, 10, 1});
  auto& mask = maskObject.addComponent<SpriteMask>();
  mask.setSprite(Sprite::whole(Texture::fromImage(Image::filled(4, 4, {1, 1, 1, 1}))));
  auto& inside = square(RED, 1.6f, {0, 0, 0});
  inside.setMaskInteraction(MaskInteraction::VISIBLE_INSIDE_MASK);
  auto& outside = square(BLUE, 1.6f, {0, 0, 0});
  // Both squares cover the same area with red on top, so blue showing at 0.3 means that the mask
  // really cut red away there.
  outside.setSortingOrder(-1);
  outside.setMaskInteraction(MaskInteraction::VISIBLE_OUTSIDE_MASK);
  render();
  EXPECT_TRUE(near(at(0, 0), RED));      // mask is 0.4 units wide
  EXPECT_TRUE(near(at(0.3f, 0), BLUE));  // outside the mask, inside both squares
  EXPECT_TRUE(near(at(0.9f, 0.9f), {0, 0, 0, 1}));
}

}  // namespace
}  // namespace engine
