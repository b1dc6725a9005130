// What the renderer counts of graphics memory, and the offscreen targets it keeps small.
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

// The fixture's frame is 200 × 200 pixels.
constexpr std::int64_t PIXELS = 200 * 200;

TEST_F(RenderTest, TexturesAreCountedWhileTheyLiveAndGreyOnesAtHalfTheBytes) {
  // Other textures may already be alive, so the checks compare with this starting count instead of
  // fixed totals.
  const GraphicsMemory before = graphicsMemory();
  {
    auto coloured = Texture::fromImage(Image::filled(10, 20, {1, 0.5f, 0, 1}));
    Image greyPicture = Image::filled(8, 8, {0.5f, 0.5f, 0.5f, 0.25f});
    greyPicture.setPixel(0, 0, {0.3f, 0.4f, 0.3f, 0});  // unseen, so no colour
    auto grey = Texture::fromImage(greyPicture);
    auto page = Texture::blank(16, 16);
    EXPECT_EQ(coloured->channels(), TextureChannels::RGBA);
    EXPECT_EQ(grey->channels(), TextureChannels::GREY_ALPHA);
    EXPECT_EQ(graphicsMemory().textures, before.textures + 3);
    // The three add 800 bytes for the coloured one, 128 for the grey one at two bytes a pixel, and
    // 1024 for the blank page, which takes four bytes a pixel although it has no picture yet.
    EXPECT_EQ(graphicsMemory().textureBytes,
              before.textureBytes + 10 * 20 * 4 + 8 * 8 * 2 + 16 * 16 * 4);
  }
  // The block's end dropped the last references, and the count must fall at once, with no render
  // in between.
  EXPECT_EQ(graphicsMemory().textures, before.textures);
  EXPECT_EQ(graphicsMemory().textureBytes, before.textureBytes);
}

TEST_F(RenderTest, AGreyPictureDrawsAsItsColourPictureWould) {
  // One pixel a shade off grey keeps the second picture in four channels.
  Image grey = Image::filled(4, 4, {0.6f, 0.6f, 0.6f, 1});
  Image colour = grey;
  colour.setPixel(0, 0, {0.6f, 0.6f, 0.61f, 1});
  ASSERT_EQ(Texture::fromImage(colour)->channels(), TextureChannels::RGBA);
  auto& object = SceneObject::create("Picture");
  object.setLocalScale({25, 25, 1});
  auto& r = object.addComponent<SpriteRenderer>();
  // An uneven tint shows that the grey value reaches all three colour channels before it is
  // multiplied: 0.6 becomes 0.6, 0.3 and 0.15.
  r.setColor({1, 0.5f, 0.25f, 1});
  r.setSprite(Sprite::whole(Texture::fromImage(grey)));
  render();
  // The picture spans -0.5 to 0.5, so x 0.2 lies in its third column, clear of the off-grey pixel
  // in the first.
  const Color fromGreyAt = at(0.2f, -0.2f);
  r.setSprite(Sprite::whole(Texture::fromImage(colour)));
  render();
  EXPECT_TRUE(near(fromGreyAt, at(0.2f, -0.2f), 0.01f));
  EXPECT_TRUE(near(fromGreyAt, {0.6f, 0.3f, 0.15f, 1}));
}

TEST_F(RenderTest, BloomAloneNeedsNoSecondFullSizePicture) {
  square({1, 1, 1, 1}, 0.3f, {0, 0, 0});
  camera().bloom().enabled = true;
  render();
  const std::int64_t bloomOnly = graphicsMemory().targetBytes;
  // The camera's picture with a stencil of at most 4 bytes a pixel, two quarter-size blurs.
  EXPECT_GE(bloomOnly, PIXELS * 4 + PIXELS + 2 * PIXELS);
  // At 40,000 pixels the bounds are 280,000 and 400,000 bytes. Each blur has half the width and
  // height at four bytes a pixel, which comes to one byte per pixel of the full frame.
  EXPECT_LE(bloomOnly, PIXELS * 8 + 2 * PIXELS);

  // An effects pass cannot read the picture it is writing, so it costs one more full-size target,
  // 160,000 bytes with no stencil.
  camera().setEffectsMaterial(std::make_shared<Material>(Shader::find("Hidden/Copy")));
  render();
  EXPECT_EQ(graphicsMemory().targetBytes, bloomOnly + PIXELS * 4);
  camera().setEffectsMaterial(nullptr);
  render();
  // The extra target is given up by the next render once the material is gone, so the total
  // returns exactly to its earlier value.
  EXPECT_EQ(graphicsMemory().targetBytes, bloomOnly);
}

TEST_F(RenderTest, BloomWithAnEffectsMaterialLooksAsBloomAlone) {
  square({1, 1, 1, 1}, 0.3f, {0, 0, 0});
  camera().bloom().enabled = true;
  const Image alone = render();
  camera().setEffectsMaterial(std::make_shared<Material>(Shader::find("Hidden/Copy")));
  const Image copied = render();
  ASSERT_EQ(alone.rgba.size(), copied.rgba.size());
  int differing = 0;
  // A difference of up to 2 steps in a channel is allowed for rounding in the additional pass.
  for (std::size_t i = 0; i < alone.rgba.size(); ++i)
    differing += std::abs(alone.rgba[i] - copied.rgba[i]) > 2;
  EXPECT_EQ(differing, 0);
  // Two frames that both lacked bloom would also match, so this makes sure that the glow is there.
  EXPECT_GT(at(0.2f, 0).r, 0.05f);
}

TEST_F(RenderTest, MasksCutTheBloomingCamerasPicture) {
  // Colours under the bloom threshold, so only the stencil decides the pixels.
  const Color green{0, 0.4f, 0, 1}, grey{0.3f, 0.3f, 0.3f, 1};
  auto& maskObject = SceneObject::create("Mask");
  maskObject.setLocalScale({10, 10, 1});
  maskObject.addComponent<SpriteMask>().setSprite(
      Sprite::whole(Texture::fromImage(Image::filled(4, 4, {1, 1, 1, 1}))));
  auto& inside = square(green, 1.6f, {0, 0, 0});
  inside.setMaskInteraction(MaskInteraction::VISIBLE_INSIDE_MASK);
  auto& outside = square(grey, 1.6f, {0, 0, 0});
  outside.setSortingOrder(-1);
  outside.setMaskInteraction(MaskInteraction::VISIBLE_OUTSIDE_MASK);
  // Bloom sends the camera into an offscreen picture, so the masks work only if that picture has a
  // stencil of its own. The mask is 0.4 units wide and the squares 1.6, so x 0.3 is outside the
  // mask but inside both squares.
  camera().bloom().enabled = true;
  render();
  EXPECT_TRUE(near(at(0, 0), green));
  EXPECT_TRUE(near(at(0.3f, 0), grey));
  EXPECT_TRUE(near(at(0.9f, 0.9f), {0, 0, 0, 1}));
}

}  // namespace
}  // namespace engine
