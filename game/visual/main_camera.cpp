/*
 * Sizes an orthographic camera and the ramp artwork from the screen's pixels, at 100 pixels to a
 * world unit. start() runs the set-up in a fixed order: AssetLoader supplies scale factors and
 * sprites, measureScreen() stores the side lengths, and the masks are then placed with both. The
 * ramp methods share rampSpriteObject, which animateScrollingUI() fills; until then the other ramp
 * animations return at once. The bloom takes two steps, switched on at start and pulsed later by
 * enableRainbowMode().
 */
#include "game/visual/main_camera.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object_templates.h"
#include "engine/render/render_tweens.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/services.h"
#include "engine/tween/tween.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/audio_node_library.h"
#include "game/foundation/device.h"
#include "game/gameplay/constants.h"
#include "game/visual/dimensions.h"

namespace game {

namespace {

constexpr float PIXELS_PER_UNIT = 100;
// Far behind the lights, in front of the background.
constexpr float RAMP_Z = 100;
// What the phones are asked for; the desktop and the web draw at the display's rate anyway.
constexpr int TARGET_FRAME_RATE = 60;

bool onPhone() {
  const std::string& platform = engine::services().systemInfo().platform;
  return platform == "ios" || platform == "android";
}

// The artwork's height in its folder's pixels: a picture baked at half size still counts in
// full-size pixels, as its sprite covers the same part of the world.
float artworkHeightPixels(const engine::Sprite* sprite) {
  // No sprite counts as height 0. A sprite 8 units high gives 8 × 100 = 800 pixels.
  return sprite ? sprite->worldSize().y * PIXELS_PER_UNIT : 0;
}

float spriteHeightPixels(const engine::SceneObject& object) {
  const auto* renderer = object.getComponent<engine::SpriteRenderer>();
  return renderer ? artworkHeightPixels(renderer->sprite().get()) : 0;
}

}  // namespace

// The middle tier is split by platform: Android is refused, anything else passes. Both bloom
// methods ask here, so they agree on which devices take part.
bool MainCamera::bloomAllowed() {
  const DeviceTier tier = Device::getDeviceTier();
  return tier != DeviceTier::DeviceSuperLowEnd && tier != DeviceTier::DeviceLowEnd &&
         !(tier == DeviceTier::DeviceMidEnd && Device::isAndroid());
}

void MainCamera::start() {
  AudioNodeLibrary::initialize();
  AssetLoader::initialize();
  setUpTweens();
  // Has to come before setUpMask(), which reads longScreenDimension; at its initial 0 a mask's
  // bottom edge would land on the screen's centre.
  measureScreen();
  Device::getDeviceTier();
  setUpFrameRate();
  setUpMask(maskSpriteObject, "/mask");
  setUpMask(halfMaskSpriteObject, "/masklines");
  preEnableRainbowMode();
}

void MainCamera::setUpTweens() {
  engine::tween::setCapacity(5000, 2500);
  // Drops any tween defaults set earlier, so animations created from here on start from the
  // engine's own.
  engine::tween::defaults() = {};
}

void MainCamera::measureScreen() {
  const engine::ScreenSize screen = engine::screenSize();
  engine::log("MainCamera.Start() screen is " + std::to_string(screen.width) + "x" +
              std::to_string(screen.height));
  longScreenDimension = std::max(screen.width, screen.height);
  shortScreenDimension = std::min(screen.width, screen.height);
  // The orthographic size is half the visible height in world units. With a side of 1920 pixels it
  // is 1920 × 0.5 / 100 = 9.6, so 19.2 units, or 1920 pixels, fit from bottom to top.
  const int side = Constants::PORTRAIT_MODE ? longScreenDimension : shortScreenDimension;
  if (engine::Camera* camera = mainCamera.get())
    camera->setOrthographicSize(static_cast<float>(side) * 0.5f / PIXELS_PER_UNIT);
}

void MainCamera::setUpFrameRate() {
  if (!onPhone())
    return;
  engine::tween::setTimeScale(1);
  engine::log("Application.targetFrameRate = " + std::to_string(TARGET_FRAME_RATE));
}

void MainCamera::setUpMask(const engine::Ref<engine::SceneObject>& maskObject, const char* name) {
  engine::SceneObject* object = maskObject.get();
  auto* mask = object ? object->getComponent<engine::SpriteMask>() : nullptr;
  if (!mask)
    return;
  // The leading slash is cut off, so "/mask" loads "mask". The sprite must be set first, because
  // the height below is read back from the mask.
  mask->setSprite(AssetLoader::createSpriteFromAssetName(std::string(name).substr(1)));
  const float h = artworkHeightPixels(mask->sprite().get()) * AssetLoader::newAssetScaleFactorY;
  object->setLocalScale(artworkScale());
  // The position is that of the mask's centre, so half its drawn height is added to the bottom
  // edge. Drawn 600 pixels high on a long side of 1920, it sits at (300 - 960) / 100 = -6.6, with
  // its lower edge at -9.6.
  object->setLocalPosition(
      {0, (h * 0.5f - static_cast<float>(longScreenDimension) * 0.5f) / PIXELS_PER_UNIT, RAMP_Z});
}

void MainCamera::preEnableRainbowMode() {
  engine::Camera* camera = mainCamera.get();
  if (!camera || !bloomAllowed())
    return;
  // enableRainbowMode() checks this flag and does nothing unless it is set.
  camera->bloom().enabled = true;
  camera->bloom().fadeAmount = 1;
}

engine::Vec3 MainCamera::artworkScale(float factor) const {
  return {AssetLoader::newAssetScaleFactor * factor, AssetLoader::newAssetScaleFactorY * factor, 1};
}

float MainCamera::rampHeightPixels() const {
  const engine::SceneObject* ramp = rampSpriteObject.get();
  return ramp ? spriteHeightPixels(*ramp) : 0;
}

void MainCamera::animateScrollingUI(float seconds) {
  // Tests the object, not a flag, so a ramp that has been destroyed is built anew by the next
  // call.
  if (rampSpriteObject.alive())
    return;
  engine::SceneObject* ramp = engine::instantiate("Prefabs/PadElement", &object());
  auto* renderer = ramp ? ramp->getComponent<engine::SpriteRenderer>() : nullptr;
  if (!renderer)
    return;
  ramp->setName("Ramp");
  // The handle and then the sprite must be in place before rampHeightPixels() below, which reads
  // the height through both and would otherwise return 0.
  rampSpriteObject = ramp;
  const bool still = Device::shouldUseStaticBackground();
  renderer->setSprite(AssetLoader::createSpriteFromAssetName(still ? "ramp_flat" : "ramp"));
  // Half the ramp's drawn height: the distance from its centre to its upper or lower edge.
  const float h = rampHeightPixels() * AssetLoader::newAssetScaleFactorY * 0.5f;
  const float halfLong = static_cast<float>(longScreenDimension) * 0.5f;
  ramp->setLocalScale(artworkScale());
  // The flat ramp is put straight into its final place, fully transparent, and only its alpha is
  // animated.
  if (still) {
    renderer->setColor({1, 1, 1, 0});
    ramp->setLocalPosition({0, (h - halfLong) / PIXELS_PER_UNIT, RAMP_Z});
    engine::fadeTo(*renderer, 1, seconds);
    return;
  }
  // Starts with the ramp's top edge on the screen's bottom edge and ends with the two bottom edges
  // together. For a long side of 1920 and a drawn height of 800, h is 400 and the centre moves
  // from -13.6 to -5.6.
  ramp->setLocalPosition({0, (-halfLong - h) / PIXELS_PER_UNIT, RAMP_Z});
  engine::tween::move(*ramp, {0, (-halfLong + h) / PIXELS_PER_UNIT, RAMP_Z}, seconds);
}

void MainCamera::animateScrollingUIOut(float seconds) {
  engine::SceneObject* ramp = rampSpriteObject.get();
  if (!ramp || Device::shouldUseStaticBackground())
    return;
  // A quarter of the drawn height, where the resting ramp's centre is half of it above the
  // screen's bottom. With the 800 pixel ramp the centre goes from -5.6 to (200 - 960) / 100 =
  // -7.6, which is 200 pixels down.
  const float a = AssetLoader::newAssetScaleFactorY * rampHeightPixels() * 0.25f;
  engine::tween::move(
      *ramp, {0, (a - static_cast<float>(longScreenDimension) * 0.5f) / PIXELS_PER_UNIT, RAMP_Z},
      seconds);
}

// Sets the scale from the artwork's base scale, not from the current one, so repeated calls do not
// add up and a factor of 1 restores the normal size. Objects that are gone are skipped.
void MainCamera::setScaleFactor(float factor) {
  for (const auto* handle : {&rampSpriteObject, &maskSpriteObject, &halfMaskSpriteObject}) {
    if (engine::SceneObject* target = handle->get())
      target->setLocalScale(artworkScale(factor));
  }
}

void MainCamera::zoomInShakeZoomOut(float seconds) {
  engine::SceneObject* ramp = rampSpriteObject.get();
  if (!ramp)
    return;
  // The shake does not promise to end where it began, so the position is noted here and put back
  // when the shake completes.
  const engine::Vec3 rest = ramp->localPosition();
  const engine::Ref<engine::SceneObject> rampRef = ramp;
  auto scale = [this](float x) { setScaleFactor(x); };
  const engine::ShakeDef shake{
      .strength = {Dimensions::playerRadius() * 0.25f / PIXELS_PER_UNIT, 0, 0},
      .duration = seconds / 2,
      .vibrato = 10,
      .randomness = 20,
      .snapping = false,
      .fadeOut = false};
  // The steps run one after another and fill the whole time: for 0.4 seconds, 0.1 zooming in, 0.2
  // shaking and 0.1 zooming out.
  engine::tween::sequence()
      .setTarget(*this)
      .append(engine::tween::to(1.0f, 1.025f, seconds / 4, scale))
      .append(engine::tween::shakeLocalPosition(*ramp, shake).onComplete([rampRef, rest] {
        if (engine::SceneObject* r = rampRef.get())
          r->setLocalPosition(rest);
      }))
      .append(engine::tween::to(1.025f, 1.0f, seconds / 4, scale));
}

void MainCamera::enableRainbowMode() {
  engine::Camera* camera = mainCamera.get();
  if (!camera || !bloomAllowed() || !camera->bloom().enabled)
    return;
  const engine::Ref<engine::Camera> cameraRef = camera;
  auto fade = [cameraRef](float amount) {
    if (engine::Camera* c = cameraRef.get())
      c->bloom().fadeAmount = amount;
  };
  // One round lasts 2.5 seconds and ends on the 0.4 it began with, so the endless restart shows no
  // jump.
  engine::tween::sequence()
      .setTarget(*camera)
      .append(engine::tween::to(0.4f, 0.95f, 1.25f, fade).setEase(engine::Ease::LINEAR))
      .append(engine::tween::to(0.95f, 0.4f, 1.25f, fade).setEase(engine::Ease::LINEAR))
      .setLoops(-1, engine::LoopType::RESTART);
}

}  // namespace game
