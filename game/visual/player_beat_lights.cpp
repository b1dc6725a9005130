/*
 * Recomputes each light from the song time on every update, so nothing is carried over between
 * frames except the look of lights that have no beat. build() creates the pairs, update() finds
 * the coming beats and turns the time left to each into distance, scale and alpha, and place()
 * writes these to one light. Since light i follows the i-th coming beat, the lights move up by one
 * when a beat has passed. fadeOut() tweens the same alpha that update() writes, so updates have to
 * stop first.
 */
#include "game/visual/player_beat_lights.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/visual/dimensions.h"
#include "game/visual/visual_prefabs.h"
#include "game_asset_names.h"

namespace game {

namespace {

namespace player_v2 = asset_names::player_v2;

std::shared_ptr<const engine::Sprite> atlasSprite(const engine::SpriteAtlas* atlas,
                                                  const char* name) {
  return atlas ? atlas->sprite(name) : nullptr;
}

// Sets position and scale itself, whatever the prefab holds, and starts at alpha 0 so that the
// light stays invisible until an update places it.
engine::Ref<engine::SceneObject> makeLight(engine::SceneObject& masterNode,
                                           const std::shared_ptr<const engine::Sprite>& sprite) {
  engine::SpriteRenderer& renderer = prefabs::instantiateSprite(
      prefabs::PLAYER_NODE_HIGH, &masterNode, prefabs::createPlayerNodeHigh);
  engine::SceneObject& light = renderer.object();
  renderer.setSprite(sprite);
  light.setName("PlayerNodeBeatLightLeft");
  light.setLocalScale({1, 1, 1});
  light.setLocalPosition({});
  renderer.setSortingOrder(PlayerBeatLights::SORTING_ORDER);
  renderer.setColor({1, 1, 1, 0});
  return &light;
}

}  // namespace

// Call it once: lights are appended, and update() reaches only the first three of each side. All
// begin with the offbeat sprite, which place() exchanges when needed.
void PlayerBeatLights::build(engine::SceneObject& masterNode, const engine::SpriteAtlas* atlas) {
  v2BeatSprite = atlasSprite(atlas, player_v2::BEAT);
  v2OffbeatSprite = atlasSprite(atlas, player_v2::OFFBEAT);
  for (int i = 0; i < LIGHTS_PER_SIDE; ++i) {
    beatLightsLeftV2.push_back(makeLight(masterNode, v2OffbeatSprite));
    beatLightsRightV2.push_back(makeLight(masterNode, v2OffbeatSprite));
  }
}

void PlayerBeatLights::update(double currentAudioTime,
                              const engine::rhythm::BeatTrack& upcomingBeats, float currentBPM,
                              int beatsToSkip, float rampUpRatio, float radius) {
  // The tempo must be positive and finite, which PlayerNode::updateBeatsUI() checks. At 120 beats
  // per minute the window is 0.5 × 2.95 = 1.475 seconds.
  const double window = 60.0 / currentBPM * WINDOW_BEATS;
  // The window's far edge is part of it: a beat exactly there already shows, transparent.
  const auto found = upcomingBeats.between(
      currentAudioTime,
      std::nextafter(currentAudioTime + window, std::numeric_limits<double>::infinity()));
  beats.assign(found.begin(), found.end());
  // Dense beats can put more than three in the window; the later ones stay in `beats` but get no
  // light.
  const int count = std::min(static_cast<int>(beats.size()), LIGHTS_PER_SIDE);
  for (int i = 0; i < count; ++i) {
    const engine::rhythm::Beat& beat = beats[static_cast<std::size_t>(i)];
    // The share of the window still to go, from 1 at the far edge to 0 on the beat. A skipped beat
    // is held at 1, which makes its alpha 0.
    const float r =
        i < beatsToSkip ? 1 : static_cast<float>((beat.timestamp - currentAudioTime) / window);
    const float alpha = std::clamp((1 - r) * 2, 0.0f, 1.0f) * rampUpRatio;
    // The light travels from 4 ring radii to 1.85 while growing from about 0.21 to full size.
    // Halfway, at r = 0.5, it is 2.925 radii out at scale 0.55, and its alpha has just reached the
    // full rampUpRatio.
    const float c = Dimensions::pixelToWorldCoordinates(radius * 1.85f + r * 2.15f * radius);
    const float s = std::pow(1 - 0.65f * r, 1.5f);
    const auto& sprite = beat.hasMotionControl ? v2BeatSprite : v2OffbeatSprite;
    place(beatLightsRightV2[static_cast<std::size_t>(i)], c, s, alpha, sprite);
    place(beatLightsLeftV2[static_cast<std::size_t>(i)], -c, s, alpha, sprite);
  }
}

void PlayerBeatLights::place(const engine::Ref<engine::SceneObject>& light, float x, float s,
                             float alpha, const std::shared_ptr<const engine::Sprite>& sprite) {
  engine::SceneObject* object = light.get();
  auto* renderer = object ? object->getComponent<engine::SpriteRenderer>() : nullptr;
  if (!renderer)
    return;
  if (renderer->sprite() != sprite)
    renderer->setSprite(sprite);
  renderer->setAlpha(alpha);
  // Only x changes, so the light keeps its own height and depth.
  const engine::Vec3 position = object->localPosition();
  object->setLocalPosition({x, position.y, position.z});
  object->setLocalScale({s, s, object->localScale().z});
}

void PlayerBeatLights::fadeOut(float seconds) {
  for (const auto* side : {&beatLightsLeftV2, &beatLightsRightV2}) {
    for (const auto& light : *side) {
      engine::SceneObject* object = light.get();
      if (auto* renderer = object ? object->getComponent<engine::SpriteRenderer>() : nullptr)
        engine::fadeTo(*renderer, 0, seconds);
    }
  }
}

}  // namespace game
