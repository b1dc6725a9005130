// Batching: what merges into one draw call and what splits it, material values a renderer keeps
// of its own (drawn through the vertices, so the material stays shared), and the counts per pass.
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

constexpr Color RED{1, 0, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};

class BatchingTest : public RenderTest {
 protected:
  /// An 8 × 4 atlas: red on the left half, blue on the right, one sprite for each half.
  BatchingTest() {
    Image image = Image::filled(8, 4, RED);
    for (int y = 0; y < 4; ++y)
      for (int x = 4; x < 8; ++x)
        image.setPixel(x, y, BLUE);
    atlas_ = Texture::fromImage(image, TextureFilter::NEAREST);
    left_ = half(0);
    right_ = half(4);
  }

  std::shared_ptr<const Sprite> half(float x) const {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = atlas_;
    sprite->rect = {x, 0, 4, 4};
    return sprite;
  }

  /// A renderer of `sprite` scaled to `size` world units at (x, y).
  SpriteRenderer& place(const std::shared_ptr<const Sprite>& sprite, float size, float x, float y) {
    auto& object = SceneObject::create("Sprite");
    object.setLocalPosition({x, y, 0});
    object.setLocalScale({size * PIXELS_PER_UNIT / 4, size * PIXELS_PER_UNIT / 4, 1});
    auto& renderer = object.addComponent<SpriteRenderer>();
    renderer.setSprite(sprite);
    return renderer;
  }

  const PassStats& cameraPass() const {
    const PassStats* pass = window_->renderer().stats().pass(camera_->object().name());
    EXPECT_NE(pass, nullptr);
    static const PassStats none;
    return pass ? *pass : none;
  }

  std::shared_ptr<Texture> atlas_;
  std::shared_ptr<const Sprite> left_;
  std::shared_ptr<const Sprite> right_;
};

TEST_F(BatchingTest, FortySpritesWithTheirOwnPerspectiveValuesDrawInOneCall) {
  auto shared = Material::perspective();
  for (int i = 0; i < 40; ++i) {
    auto& r = place(i % 2 ? right_ : left_, 0.04f, -0.9f + 0.045f * i, 0);
    r.setMaterial(shared);
    r.setMaterialFloat("_PerspectiveAmount", 0.025f * i);
    r.setMaterialVector("_AtlasPosition", {i % 2 ? 4.0f : 0.0f, 0, 4, 4});
  }
  render();
  EXPECT_EQ(cameraPass().sprites, 40);
  EXPECT_EQ(cameraPass().drawCalls, 1);
  // The values stayed the renderers' own: the material everyone shares is untouched.
  EXPECT_EQ(shared->getFloat("_PerspectiveAmount", -1), 0);
}

struct SplitCase {
  const char* name;
  bool otherLayer;
  bool otherTexture;
  bool otherOrder;  ///< a higher order in the same layer, same state: still one run
  int expectedCalls;
};

class BatchSplitTest : public BatchingTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(BatchSplitTest, ARunOfLayerMaterialAndTextureIsOneCall) {
  const SplitCase& c = GetParam();
  auto other = Texture::fromImage(Image::filled(4, 4, BLUE));
  auto& second = place(c.otherTexture ? Sprite::whole(other) : left_, 0.3f, 0.4f, 0);
  place(left_, 0.3f, -0.4f, 0);  // made after `second`, drawn before it when keys differ
  if (c.otherLayer)
    second.setSortingLayer("Pad");
  if (c.otherOrder)
    second.setSortingOrder(3);
  render();
  EXPECT_EQ(cameraPass().drawCalls, c.expectedCalls);
  EXPECT_TRUE(near(at(-0.4f, 0), RED));
  EXPECT_TRUE(near(at(0.4f, 0), c.otherTexture ? BLUE : RED));
}

INSTANTIATE_TEST_SUITE_P(Runs, BatchSplitTest,
                         ::testing::Values(SplitCase{"SameRun", false, false, false, 1},
                                           SplitCase{"HigherOrderSameLayer", false, false, true, 1},
                                           SplitCase{"OtherSortingLayer", true, false, false, 2},
                                           SplitCase{"OtherTexture", false, true, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Lit pixels in image row `y` (from the top) between columns `from` and `to`.
int litBetween(const Image& image, int y, int from, int to) {
  int lit = 0;
  for (int x = from; x < to; ++x)
    lit += image.pixel(x, y).r > 0.5f || image.pixel(x, y).b > 0.5f;
  return lit;
}

TEST_F(BatchingTest, EachSpriteOfABatchTiltsByItsOwnAmountOnItsOwnRectangle) {
  // Two 80-pixel squares side by side (columns 10-89 and 110-189, rows 60-139), one call.
  auto shared = Material::perspective();
  auto& flat = place(left_, 0.8f, -0.5f, 0);
  auto& tilted = place(right_, 0.8f, 0.5f, 0);
  for (SpriteRenderer* r : {&flat, &tilted})
    r->setMaterial(shared);
  flat.setMaterialVector("_AtlasPosition", {0, 0, 4, 4});
  tilted.setMaterialVector("_AtlasPosition", {4, 0, 4, 4});
  tilted.setMaterialFloat("_PerspectiveAmount", 1);
  const Image& image = render();
  EXPECT_EQ(cameraPass().drawCalls, 1);
  EXPECT_EQ(litBetween(image, 61, 0, 100), 80);
  EXPECT_EQ(litBetween(image, 138, 0, 100), 80);
  EXPECT_NEAR(litBetween(image, 138, 100, 200), 80 * perspectiveRowScale(1, 0.01f), 2);
  EXPECT_NEAR(litBetween(image, 61, 100, 200), 80 * perspectiveRowScale(1, 0.99f), 2);
  // The tilted one samples only its own (blue) half of the atlas.
  EXPECT_TRUE(near(at(0.5f, 0), BLUE));
  EXPECT_TRUE(near(at(-0.5f, 0), RED));
}

TEST_F(BatchingTest, AUniformValueOfOneRendererGoesOnItsOwnCopyOfTheMaterial) {
  auto shader = std::make_shared<Shader>("Test/Red", ShaderKind::SPRITE, R"(#version 300 es
precision mediump float;
uniform float _Red;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = vec4(_Red, 0.0, 1.0 - _Red, 1.0); }
)");
  auto shared = std::make_shared<Material>(shader);
  shared->setFloat("_Red", 0);
  auto& kept = place(left_, 0.3f, -0.4f, 0);
  auto& changed = place(left_, 0.3f, 0.4f, 0);
  kept.setMaterial(shared);
  changed.setMaterial(shared);
  changed.setMaterialFloat("_Red", 1);
  render();
  EXPECT_TRUE(near(at(-0.4f, 0), BLUE));
  EXPECT_TRUE(near(at(0.4f, 0), RED));
  EXPECT_EQ(shared->getFloat("_Red"), 0);
  EXPECT_NE(changed.material(), shared);
  EXPECT_EQ(changed.materialFloat("_Red"), 1);
}

TEST_F(BatchingTest, EveryCameraAndTheOverlaysCountTheirOwnCalls) {
  place(left_, 0.3f, -0.4f, 0).setRenderLayer(0);
  place(right_, 0.3f, 0.4f, 0).setRenderLayer(1);
  place(Sprite::whole(Texture::white()), 0.3f, 0, 0.5f).setRenderLayer(1);
  camera().setCullingMask(1u << 0);
  auto& secondObject = SceneObject::create("Second");
  secondObject.setLocalPosition({0, 0, -10});
  auto& second = secondObject.addComponent<Camera>();
  second.setOrthographicSize(1);
  second.setDepth(1);
  second.setClearFlags(CameraClear::DEPTH_ONLY);
  second.setCullingMask(1u << 1);
  const Sprite white = *Sprite::whole(Texture::white());
  const int overlay = window_->renderer().addOverlay([white](Renderer& r) {
    DrawList list;
    list.addSprite(white, Mat4::trs({}, {}, {10, 10, 1}), RED, false, false, {}, {});
    r.draw(list, Mat4::ortho(-100, 100, -100, 100, -1, 1), true);
  });
  render();
  window_->renderer().removeOverlay(overlay);
  const FrameStats& stats = window_->renderer().stats();
  ASSERT_EQ(stats.passes.size(), 3u);
  EXPECT_EQ(stats.passes[0].name, camera().object().name());
  EXPECT_EQ(stats.passes[0].drawCalls, 1);
  EXPECT_EQ(stats.passes[1].name, "Second");
  EXPECT_EQ(stats.passes[1].drawCalls, 2);  // the atlas, then the white texture
  EXPECT_EQ(stats.passes[1].sprites, 2);
  EXPECT_EQ(stats.pass(FrameStats::OVERLAYS)->drawCalls, 1);
  EXPECT_EQ(stats.drawCalls, 4);
}

}  // namespace
}  // namespace engine
