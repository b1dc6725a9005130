/*
 * Builds and animates the player on two nested scene objects. The master carries the whole node's
 * position and its front and back bumps; the HUD beneath it carries the ring, bars and bullseye,
 * and takes the fades, beat bumps, bounces and shakes. The beat lights hang from the master, so
 * the HUD's turn and scale do not reach them. animateIn() raises animatedIn, which bpmBump() waits
 * for, and rampUpRatio, which scales lights and bars. animateOut() sets stopUpdatingBeatsUI, after
 * which beat and spectrum calls return early.
 */
#include "game/visual/player_node.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/services.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/colors.h"
#include "game/foundation/ui_colors.h"
#include "game/visual/dimensions.h"
#include "game/visual/visual_prefabs.h"
#include "game_asset_names.h"

namespace game {

namespace {

namespace player_v2 = asset_names::player_v2;

// Depth of the ring and the bullseye in front of the bars.
constexpr float RING_Z = -30;
// The player line's depth under the camera.
constexpr float BOTTOM_Z = 300;
constexpr char BOUNCE_ID[] = "bounce_action";

/// The atlas shared by the nodes alive now: the first one loads it, and the next game scene
/// loads it afresh (after a resolution or asset-root change too).
std::shared_ptr<engine::SpriteAtlas> sharedAtlasV2() {
  // Held weakly: the nodes own the atlas through textureAtlasV2, and this pointer only lets a
  // further node find it.
  static std::weak_ptr<engine::SpriteAtlas> shared;
  if (auto atlas = shared.lock())
    return atlas;
  auto atlas =
      engine::SpriteAtlas::load(AssetLoader::baseFolder + AssetLoader::newAssetSubfolderName + "/" +
                                asset_names::atlases::PLAYER_V2);
  shared = atlas;
  return atlas;
}

std::shared_ptr<const engine::Sprite> atlasSprite(const engine::SpriteAtlas* atlas,
                                                  const char* name) {
  return atlas ? atlas->sprite(name) : nullptr;
}

// Null when the object is gone or has no sprite renderer, so callers test the result before
// drawing.
engine::SpriteRenderer* spriteOf(const engine::Ref<engine::SceneObject>& handle) {
  engine::SceneObject* object = handle.get();
  return object ? object->getComponent<engine::SpriteRenderer>() : nullptr;
}

/// The ring's radius for this screen, pixels; the sizes need the screen measured first.
float measuredPlayerRadius() {
  AssetLoader::initialize();
  return Dimensions::playerRadius();
}

// In pixels, one ring radius towards the direction; any other direction gives no offset.
engine::Vec2 bounceOffset(Direction direction, float radius) {
  switch (direction) {
    case Direction::LEFT:
      return {-radius, 0};
    case Direction::RIGHT:
      return {radius, 0};
    case Direction::UP:
      return {0, radius};
    case Direction::DOWN:
      return {0, -radius};
    default:
      return {};
  }
}

}  // namespace

PlayerNode::PlayerNode(PlayerLevel level)
    : level(level),
      radius(measuredPlayerRadius()),
      bottomPositionY(0),
      bars(radius),
      normalColor(Colors::playerStroke(ColorScheme::COLOR_GREEN)),
      redColor(UIColors::brightRed) {
  // The path and the screen size used below come from AssetLoader, which measuredPlayerRadius()
  // has already initialised in the initialiser list.
  textureAtlasV2 = sharedAtlasV2();
  // 0.5 × -0.6 is -0.3 of the long side: for 1920 pixels, 576 below the centre.
  bottomPositionY = Dimensions::pixelToWorldCoordinates(
      static_cast<float>(AssetLoader::longScreenDimension) * 0.5f * -0.6f);
  engine::SceneObject& master = engine::SceneObject::create("PlayerNode");
  masterNode = &master;
  engine::SceneObject& hud = engine::SceneObject::create("PlayerNodeCenterHUD", &master);
  hud.setLocalScale({centerHUDScale, centerHUDScale, 1});
  centerHUD = &hud;
  buildRing();
  buildBars();
  lights.build(master, textureAtlasV2.get());
  // Needs the ring and bars to exist, since it writes to their renderers. The lights are not
  // covered by it and start transparent on their own.
  setCenterHUDAlpha(0);
  hud.setLocalEulerAngles({0, 0, 90});
  // The small scale is the starting point from which animateIn() grows the HUD to centerHUDScale.
  hud.setLocalScale({0.1f, 0.1f, 1});
  buildRedFlash();
}

PlayerNode::~PlayerNode() {
  // These animations call into this object; the scene objects they target outlive it.
  for (const auto* handle : {&masterNode, &centerHUD}) {
    // Each tween here whose callback captures `this` targets one of these two objects, and a new
    // one has to do the same or it could run after the node is gone. The endless turn of
    // barsRotator captures nothing and may go on.
    if (engine::SceneObject* object = handle->get())
      engine::tween::killTweensOf(*object);
  }
}

void PlayerNode::buildRing() {
  engine::SpriteRenderer& ring = prefabs::instantiateSprite(
      prefabs::PLAYER_NODE_HIGH, centerHUD.get(), prefabs::createPlayerNodeHigh);
  ring.setSprite(atlasSprite(textureAtlasV2.get(), player_v2::PLAYER));
  ring.object().setName("PlayerNode-Circles");
  // World depth, taken while the node still stands at the scene's origin.
  ring.object().setPosition({0, 0, RING_Z});
  ring.setColor(normalColor);
  circles = &ring.object();
}

void PlayerNode::buildBars() {
  engine::SceneObject& rotator = engine::SceneObject::create("BarsRotator", centerHUD.get());
  rotator.setLocalScale({1, 1, 1});
  rotator.setLocalPosition({});
  barsRotator = &rotator;
  bars.build(rotator, atlasSprite(textureAtlasV2.get(), player_v2::N1X1), normalColor);
}

void PlayerNode::buildRedFlash() {
  auto flash = [this](float x) { setColor(engine::lerp(normalColor, redColor, x)); };
  redFlashSequence = engine::tween::sequence()
                         .setTarget(*masterNode)
                         .setAutoKill(false)
                         .append(engine::tween::to(0.0f, 1.0f, 0.1f, flash))
                         .append(engine::tween::to(1.0f, 0.0f, 0.3f, flash));
  redFlashSequence.pause();
}

engine::SpriteRenderer* PlayerNode::ringRenderer() const {
  return spriteOf(circles);
}

engine::SpriteRenderer* PlayerNode::bullseyeRenderer() const {
  return spriteOf(bullseye);
}

void PlayerNode::reparent(engine::SceneObject& parent) {
  if (engine::SceneObject* master = masterNode.get())
    master->setParent(&parent);
}

// The position is local, so it counts from whatever parent the master has at that moment; call
// reparent() first to place it under the camera.
void PlayerNode::startAtBottomPosition() {
  if (engine::SceneObject* master = masterNode.get())
    master->setLocalPosition({0, bottomPositionY, BOTTOM_Z});
}

// Starts transparent and shows with the next setCenterHUDAlpha(), so it has to exist before
// animateIn() to fade in with the ring. Does nothing once the HUD is gone.
void PlayerNode::createBullseye() {
  engine::SceneObject* hud = centerHUD.get();
  if (!hud)
    return;
  engine::SpriteRenderer& renderer =
      prefabs::instantiateSprite(prefabs::PLAYER_NODE_HIGH, hud, prefabs::createPlayerNodeHigh);
  renderer.setSprite(atlasSprite(textureAtlasV2.get(), player_v2::PLAYER_BULLSEYE));
  renderer.object().setLocalPosition({0, 0, RING_Z});
  renderer.setColor(UIColors::white.withAlpha(0));
  bullseye = &renderer.object();
}

void PlayerNode::setCenterHUDAlpha(float alpha) {
  engine::SpriteRenderer* ring = ringRenderer();
  if (ring)
    ring->setAlpha(alpha);
  // The bullseye takes over the ring's colour each time the alpha is set, and keeps its own only
  // when there is no ring.
  if (engine::SpriteRenderer* eye = bullseyeRenderer())
    eye->setColor((ring ? ring->color() : eye->color()).withAlpha(alpha));
  bars.setAlpha(alpha);
}

void PlayerNode::setColor(engine::Color color) {
  // Keeps the ring's current alpha, so a colour tween and a fade can run at the same time without
  // undoing each other.
  if (engine::SpriteRenderer* ring = ringRenderer())
    ring->setColor(color.withAlpha(ring->alpha()));
  bars.setColor(color);
}

void PlayerNode::animateIn(float duration) {
  engine::SceneObject* master = masterNode.get();
  engine::SceneObject* hud = centerHUD.get();
  if (!master || !hud)
    return;
  // Opaque after half the time, while the scale keeps bouncing until the end.
  engine::tween::to(0.0f, 1.0f, duration / 2, [this](float a) {
    setCenterHUDAlpha(a);
  }).setTarget(*hud);
  // Both this tween and bpmBump() drive the HUD's scale, which is why bumps are refused until
  // animatedIn is set: at 0.85 seconds for a duration of 1.
  engine::tween::localScale(*hud, {centerHUDScale, centerHUDScale, 1}, duration)
      .setEase(engine::Ease::OUT_BOUNCE);
  // On the node's own object rather than the scene's deferred actions: it dies with the node.
  engine::tween::sequence()
      .setTarget(*master)
      .appendInterval(duration * 0.85f)
      .appendCallback([this] { animatedIn = true; });
  if (engine::SceneObject* rotator = barsRotator.get()) {
    // Nearly a full turn each minute, about 6 degrees a second. The restart steps from 359.5
    // degrees back to the start, a gap of half a degree.
    engine::tween::localRotate(*rotator, {0, 0, 359.5f}, 60)
        .setRelative()
        .setEase(engine::Ease::LINEAR)
        .setLoops(-1, engine::LoopType::RESTART);
  }
  // Takes 4 seconds whatever `duration` is, so lights and bars may still be gaining strength after
  // the ring has settled.
  engine::tween::to(0.0f, 1.0f, 4, [this](float r) { rampUpRatio = r; }).setTarget(*master);
}

void PlayerNode::animateOut(float duration) {
  // Set before the fades begin; otherwise the next updateBeatsUI() would write the lights' alpha
  // over their fade.
  stopUpdatingBeatsUI = true;
  if (engine::SceneObject* hud = centerHUD.get()) {
    engine::tween::to(1.0f, 0.0f, duration, [this](float a) {
      setCenterHUDAlpha(a);
    }).setTarget(*hud);
  }
  // The lights go in the first quarter of the time, for example 0.25 seconds of a 1 second exit.
  lights.fadeOut(duration * 0.25f);
}

void PlayerNode::bpmBump(float intensity) {
  engine::SceneObject* hud = centerHUD.get();
  if (!hud || !animatedIn || stopUpdatingBeatsUI)
    return;
  // An intensity of 1 means no change, and the excess is added to the resting scale: 1.1 peaks 0.1
  // above centerHUDScale, then returns, 0.16 seconds in all.
  const float s = centerHUDScale - 1 + intensity;
  bumpSequence =
      engine::tween::sequence()
          .setTarget(*hud)
          .append(engine::tween::localScale(*hud, {s, s, 1}, 0.09f))
          .append(engine::tween::localScale(*hud, {centerHUDScale, centerHUDScale, 1}, 0.07f));
  // Counts down only on beats that really bump, so those during the entrance do not use it up.
  // With 2 left, the nearest two lights on each side are hidden; after this beat, only the
  // nearest.
  if (beatsToSkip > 0)
    --beatsToSkip;
}

void PlayerNode::updateBeatsUI(double currentAudioTime,
                               const engine::rhythm::BeatTrack& upcomingBeats, float currentBPM) {
  if (stopUpdatingBeatsUI)
    return;
  // Written as a negation so that NaN is caught along with zero and negative tempos; infinity
  // needs the second test. The lights divide by a window made from this value. The message is
  // logged once per node, not on every frame.
  if (!(currentBPM > 0) || !std::isfinite(currentBPM)) {
    if (!badTempoLogged_)
      engine::log("PlayerNode.updateBeatsUI: tempo " + std::to_string(currentBPM) +
                  " is not a positive number; the beat lights wait for a real one");
    badTempoLogged_ = true;
    return;
  }
  lights.update(currentAudioTime, upcomingBeats, currentBPM, beatsToSkip, rampUpRatio, radius);
}

void PlayerNode::setFrequencies(std::span<const float> freqs) {
  // The order matters: after animateOut() the bars are no longer touched. A true result means the
  // bars took the values; a false one is logged once per node.
  if (stopUpdatingBeatsUI || bars.setFrequencies(freqs, rampUpRatio))
    return;
  if (!shortSpectrumLogged_)
    engine::log("PlayerNode.setFrequencies: " + std::to_string(freqs.size()) + " bands for " +
                std::to_string(PlayerSpectrumBars::BAR_COUNT) +
                " bars; the bars keep their heights");
  shortSpectrumLogged_ = true;
}

void PlayerNode::playBump(engine::Sequence& sequence, float size, float duration) {
  engine::SceneObject* master = masterNode.get();
  if (!master)
    return;
  // Built on first use, or again if it has been killed, and then replayed. Size and duration are
  // fixed at that moment. With size 1.5 and duration 0.2 the master reaches 1.5 at 0.1 seconds and
  // is back at 1 at 0.2.
  if (!sequence.isActive()) {
    sequence =
        engine::tween::sequence()
            .setTarget(*master)
            .setAutoKill(false)
            .insert(0, engine::tween::localScale(*master, {size, size, 1}, duration / 2))
            .insert(duration / 2, engine::tween::localScale(*master, {1, 1, 1}, duration / 2));
  }
  sequence.pause();
  // Rewinding makes a call during a running bump start over from the beginning.
  sequence.rewind();
  sequence.play();
}

void PlayerNode::frontBump(float duration) {
  // A size below 1 shrinks the node to half and back, whereas backBump() enlarges it by half.
  playBump(frontBumpSequence, 0.5f, duration);
}

void PlayerNode::backBump(float duration) {
  playBump(backBumpSequence, 1.5f, duration);
}

void PlayerNode::bounce(Direction direction) {
  engine::SceneObject* hud = centerHUD.get();
  if (!hud)
    return;
  // The offset moves the HUD within the master, so the HUD's own 90 degree turn does not change
  // the direction.
  const engine::Vec2 offset = bounceOffset(direction, radius) / engine::PIXELS_PER_UNIT;
  const float z = hud->localPosition().z;
  // Ends a bounce still under way, so that two do not pull at the HUD together. Nothing is left
  // over from it, as the new one also finishes at (0, 0).
  engine::tween::kill(BOUNCE_ID);
  engine::tween::sequence()
      .setTarget(*hud)
      .setId(BOUNCE_ID)
      .append(engine::tween::localMove(*hud, {offset.x, offset.y, z}, 0.055f))
      .append(engine::tween::localMove(*hud, {0, 0, z}, 0.1f));
}

void PlayerNode::lerpToColorAndBack(engine::Color tempColor, float duration) {
  engine::SceneObject* master = masterNode.get();
  if (!master)
    return;
  // Returns to the green scheme's stroke colour, not to the colour the ring has when called.
  const engine::Color base = Colors::playerStroke(ColorScheme::COLOR_GREEN);
  auto tint = [this, base, tempColor](float x) { setColor(engine::lerp(base, tempColor, x)); };
  const engine::Ref<engine::SceneObject> owner = master;
  // The way back is created only when the first half completes. It targets the master too, so the
  // destructor stops either half; the handle covers a master that is already gone.
  engine::tween::to(0.0f, 1.0f, duration / 2, tint)
      .setTarget(*master)
      .onComplete([owner, tint, duration] {
        if (engine::SceneObject* target = owner.get())
          engine::tween::to(1.0f, 0.0f, duration / 2, tint).setTarget(*target);
      });
}

void PlayerNode::shake(float duration) {
  engine::SceneObject* hud = centerHUD.get();
  if (!hud)
    return;
  // Sideways strength is two inner dot radii in world units, and the vertical one 80 % of that.
  const float a = 2 * Dimensions::dotInnerRadius() / engine::PIXELS_PER_UNIT;
  const engine::ShakeDef def{.strength = {a, 0.8f * a, 0},
                             .duration = duration,
                             .vibrato = 10,
                             .randomness = 20,
                             .snapping = false,
                             .fadeOut = false};
  const engine::Ref<engine::SceneObject> owner = hud;
  engine::tween::shakeLocalPosition(*hud, def).onComplete([owner] {
    // The HUD rests at the master's origin, so the shake ends by setting it there instead of
    // restoring a noted position.
    if (engine::SceneObject* target = owner.get())
      target->setLocalPosition({});
  });
}

void PlayerNode::redFlash(bool shouldRumble) {
  // Starts the flash afresh even if one is still running.
  redFlashSequence.pause();
  redFlashSequence.rewind();
  redFlashSequence.play();
  // As long as the flash itself: 0.1 seconds to red and 0.3 back.
  shake(0.4f);
  if (shouldRumble)
    engine::services().vibrate();
}

}  // namespace game
