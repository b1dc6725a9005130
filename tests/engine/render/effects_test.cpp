// Materials and image passes: the perspective tilt, bloom, an effects material, particles.
#include <cmath>

#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

/// Lit pixels in image row `y` (from the top).
int litInRow(const Image& image, int y) {
  // Reading red alone is enough for a white square on black. A pixel at half brightness or less
  // counts as dark.
  int lit = 0;
  for (int x = 0; x < image.width; ++x)
    lit += image.pixel(x, y).r > 0.5f;
  return lit;
}

TEST_F(RenderTest, PerspectiveNarrowsTheTopRowByTheShadersRatio) {
  // A 100 × 100 pixel square: rows 50 (bottom) to 149 (top) of the 200-pixel frame.
  auto& s = square({1, 1, 1, 1}, 1, {0, 0, 0});
  auto material = Material::perspective();
  material->setVector("_AtlasPosition", {0, 0, 4, 4});
  material->setFloat("_PerspectiveAmount", 1);
  s.setMaterial(material);
  const Image tilted = render();
  // Image rows count from the top, so the square's lowest row is 149 and its highest is 50.
  const int bottom = litInRow(tilted, 149), top = litInRow(tilted, 50);
  // The heights are the middles of the outermost pixel rows: half a pixel of 100 is 0.005 from the
  // bottom, and 0.995 is the same distance from the top.
  EXPECT_NEAR(bottom, 100 * perspectiveRowScale(1, 0.005f), 2);
  EXPECT_NEAR(top, 100 * perspectiveRowScale(1, 0.995f), 2);
  // This bound does not use the helper's formula, so a helper that returned 1 for every row would
  // still fail here.
  EXPECT_LT(top, 60);
}

TEST_F(RenderTest, PerspectiveAmountZeroDrawsExactlyFlat) {
  // Neighbouring pixels differ in colour, so even a slight shift in sampling would change bytes in
  // the comparison below.
  Image gradient = Image::filled(8, 8, {0, 0, 0, 1});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      gradient.setPixel(x, y, {x / 7.0f, y / 7.0f, 0.5f, 1});
  auto sprite = Sprite::whole(Texture::fromImage(gradient));
  auto& object = SceneObject::create("Tilted");
  object.setLocalScale({12.5f, 12.5f, 1});
  auto& r = object.addComponent<SpriteRenderer>();
  r.setSprite(sprite);
  // Kept as a value, not a reference, so the second render cannot change it.
  const Image flat = render();
  // The material's tilt amount starts at 0, so nothing needs to be set for the flat case.
  r.setMaterial(Material::perspective());
  const Image zero = render();
  EXPECT_EQ(flat.rgba, zero.rgba);
}

TEST_F(RenderTest, BloomLightsJustOutsideABrightSpriteAndLeavesFarPixelsBlack) {
  square({1, 1, 1, 1}, 0.3f, {0, 0, 0});
  render();
  // The same point is black without bloom, so the light found there afterwards comes from the
  // bloom.
  EXPECT_EQ(at(0.2f, 0).r, 0.0f);
  camera().bloom().enabled = true;
  render();
  EXPECT_GT(at(0.2f, 0).r, 0.05f);  // 5 pixels outside the edge
  EXPECT_TRUE(near(at(0, 0), {1, 1, 1, 1}));
  EXPECT_EQ(at(0.9f, 0.9f).r, 0.0f);
  // Saved before the fade changes, because at() reads the newest frame. At a fade of 0.4 the glow
  // must fall below 0.6 of this value.
  const float full = at(0.2f, 0).r;
  camera().bloom().fadeAmount = 0.4f;
  render();
  EXPECT_LT(at(0.2f, 0).r, full * 0.6f);
}

TEST_F(RenderTest, EffectsMaterialRewritesTheCameraImage) {
  square({1, 0, 0, 1}, 0.5f, {0, 0, 0});
  auto invert = std::make_shared<Shader>("Test/Invert", ShaderKind::FULLSCREEN, R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform float _Strength;
in vec2 v_uv;
out vec4 fragColor;
void main() { vec4 c = texture(u_texture, v_uv); fragColor = vec4(mix(c.rgb, 1.0 - c.rgb, _Strength), 1.0); }
)");
  auto material = std::make_shared<Material>(invert);
  // At strength 1 the shader outputs the full inverse: red becomes cyan and the black background
  // white. The second probe shows that pixels without a sprite are rewritten too.
  material->setFloat("_Strength", 1);
  camera().setEffectsMaterial(material);
  render();
  EXPECT_TRUE(near(at(0, 0), {0, 1, 1, 1}));
  EXPECT_TRUE(near(at(0.8f, 0.8f), {1, 1, 1, 1}));
}

TEST_F(RenderTest, BurstParticlesSitWhereTheirSpeedTakesThem) {
  auto& emitter = SceneObject::create("Burst");
  auto& system = emitter.addComponent<ParticleSystem>();
  ParticleSettings& s = system.settings();
  // With no steady emission the burst is the only source, so exactly 24 particles exist. Their
  // lifetime of 5 seconds outlasts the half second simulated, so none has expired when they are
  // counted.
  s.emissionRate = 0;
  s.bursts = {{0, 24}};
  s.startSpeed = 1.2f;
  s.startLifetime = 5;
  s.endAlpha = 1;
  s.startSize = 0.06f;
  s.looping = false;
  render(30);  // the burst fires when the system starts, before frame 1's update moves it
  // Thirty frames of 1/60 second are 0.5 s, and 1.2 × 0.5 puts each particle 0.6 units from the
  // emitter at the origin, whatever its direction.
  const float expected = 1.2f * 30.0f / 60.0f;
  ASSERT_EQ(system.particles().size(), 24u);
  for (const Particle& p : system.particles())
    EXPECT_NEAR(p.position.xy().length(), expected, 1e-3);
  const Particle& first = system.particles().front();
  EXPECT_GT(at(first.position.x, first.position.y).r, 0.3f);
  EXPECT_EQ(at(0, 0).r, 0.0f);
}

TEST_F(RenderTest, StretchedParticlesAreLongAlongTheirVelocity) {
  auto& emitter = SceneObject::create("Streaks");
  auto& system = emitter.addComponent<ParticleSystem>();
  ParticleSettings& s = system.settings();
  s.emissionRate = 0;
  s.bursts = {{0, 1}};
  s.shape = ParticleShape::CONE;
  s.coneAngle = 0;  // straight up
  s.startSpeed = 0.5f;
  s.startLifetime = 5;
  s.endAlpha = 1;
  s.startSize = 0.04f;
  s.renderMode = ParticleRenderMode::STRETCHED;
  // The length is the size times this scale: 0.04 × 10 = 0.4 units along the velocity, while the
  // width stays 0.04.
  s.lengthScale = 10;
  system.setMaterial(Material::sprite(BlendMode::ALPHA));
  // A solid white picture fills the whole quad, so the probes measure its shape and not a soft
  // edge.
  system.setSprite(Sprite::whole(Texture::fromImage(Image::filled(4, 4, {1, 1, 1, 1}))));
  render(31);
  const Vec3 p = system.particles().at(0).position;
  EXPECT_GT(at(p.x, p.y + 0.15f).r, 0.5f);  // within the 0.4-unit length
  EXPECT_EQ(at(p.x + 0.1f, p.y).r, 0.0f);   // beyond the 0.04-unit width
}

}  // namespace
}  // namespace engine
