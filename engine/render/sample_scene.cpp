/*
 * Builds a demo scene entirely in code: a camera, a tinted ring, four glowing dots, a title and a
 * particle burst, each made as a SceneObject that then gets its component. The ring's picture is
 * computed rather than loaded, and the fonts come from the assets or, failing that, from the
 * system. The title is the one optional part, left out when no text font loads. Registration hands
 * the builder function to the scene manager under a name.
 */
#include "engine/render/sample_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/render.h"
#include "engine/storage/assets.h"

namespace engine {

namespace {

// Alpha peaks where the distance from the centre is 110 pixels and fades to 0 over 8 pixels either
// side: at distance 106 it is 1 - 4/8 = 0.5. The outer edge, 118, stays inside the 127.5 pixels to
// the border, so the ring is not cut off. The pixels are white so that the renderer's colour alone
// tints them.
std::shared_ptr<const Sprite> ringSprite() {
  Image image = Image::filled(256, 256, {1, 1, 1, 0});
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const float d = std::hypot(x - 127.5f, y - 127.5f);
      image.setPixel(x, y, {1, 1, 1, std::clamp(1.0f - std::abs(d - 110.0f) / 8.0f, 0.0f, 1.0f)});
    }
  }
  return Sprite::whole(Texture::fromImage(image), "ring");
}

std::shared_ptr<Font> sampleFont(std::string_view asset, const char* system) {
  if (assets().exists(asset, ".ttf"))
    return Font::load(asset);
  return Font::loadFile(system);
}

}  // namespace

void buildRenderSample() {
  const ScreenSize screen = screenSize();
  auto& cameraObject = SceneObject::create("Main Camera");
  cameraObject.setLocalPosition({0, 0, -10});
  auto& camera = cameraObject.addComponent<Camera>();
  // Half the screen's height in world units, so one sprite pixel covers one screen pixel: 1920 *
  // 0.5 / 100 = 9.6.
  camera.setOrthographicSize(static_cast<float>(screen.height) * 0.5f / PIXELS_PER_UNIT);
  camera.setBackgroundColor({0.02f, 0.02f, 0.08f, 1});
  camera.bloom().enabled = true;
  camera.bloom().fadeAmount = 0.8f;

  auto& ring = SceneObject::create("Ring");
  ring.setLocalPosition({0, -2.5f, 0});
  auto& ringRenderer = ring.addComponent<SpriteRenderer>();
  ringRenderer.setSprite(ringSprite());
  ringRenderer.setColor({0.3f, 0.9f, 1.0f, 1});
  ringRenderer.setSortingLayer("PlayerHigh");

  const Color glow[] = {
      {1, 0.3f, 0.5f, 1}, {0.4f, 1, 0.4f, 1}, {1, 0.85f, 0.2f, 1}, {0.5f, 0.5f, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    auto& dot = SceneObject::create("Glow");
    // The dots stand one unit apart from x = -1.5 to 1.5, alternating between y = 1.2 and 0.8.
    dot.setLocalPosition(
        {-1.5f + static_cast<float>(i), 1.2f - 0.4f * static_cast<float>(i % 2), 0});
    dot.setLocalScale({1.2f, 1.2f, 1});
    auto& r = dot.addComponent<SpriteRenderer>();
    r.setSprite(softDiscSprite());
    r.setColor(glow[i]);
    r.setMaterial(Material::sprite(BlendMode::ADDITIVE));
    r.setSortingLayer("Dots");
  }

  auto text =
      sampleFont("Fonts/DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  if (text) {
    text->setFallback(sampleFont("Fonts/FontAwesome",
                                 "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"));
    auto& label = SceneObject::create("Title");
    label.setLocalPosition({0, 3.2f, 0});
    auto& mesh = label.addComponent<TextMesh>();
    mesh.setFont(text);
    mesh.setFontSize(40);
    mesh.setCharacterSize(0.1f);
    mesh.setAnchor(TextAnchor::MIDDLE_CENTER);
    mesh.setAlignment(TextAlign::CENTER);
    mesh.setText(
        "<b>FLICKBEAT</b>\n\xEF\x80\x81 <color=#ff5090>\xEF\x80\x84</color> flick to the beat");
  }

  auto& fireworks = SceneObject::create("Fireworks");
  fireworks.setLocalPosition({0, -2.5f, 0});
  auto& particles = fireworks.addComponent<ParticleSystem>();
  ParticleSettings& s = particles.settings();
  s.duration = 1.5f;
  // With no steady emission, particles come only from the burst of 60 at time 0. Their 1.2 second
  // lifetime ends before the 1.5 second duration does.
  s.emissionRate = 0;
  s.bursts = {{0, 60}};
  s.startSpeed = 2.2f;
  s.startLifetime = 1.2f;
  s.startSize = 0.12f;
  s.startColor = {1, 0.7f, 0.3f, 1};
  s.renderMode = ParticleRenderMode::STRETCHED;
  s.lengthScale = 3;
  particles.setSortingLayer("PlayerHigh");
  particles.setSortingOrder(10);
}

void registerRenderSample(SceneManager& scenes) {
  scenes.registerScene("RenderSample", buildRenderSample);
}

}  // namespace engine
