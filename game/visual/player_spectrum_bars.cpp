/*
 * Builds 64 thin bars around a ring and stretches each one outwards with its frequency band. Each
 * bar sits on a rotator of its own at the ring's centre, so build() sets the direction once on the
 * rotator and setFrequencies() only changes height and distance along the local y axis. build()
 * has to run first, because the other methods walk the handle lists it fills.
 */
#include "game/visual/player_spectrum_bars.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/visual/dimensions.h"

namespace game {

namespace {

// 64 bars of 5.625° make the full ring.
constexpr float BAR_STEP_DEGREES = 360.0f / PlayerSpectrumBars::BAR_COUNT;

}  // namespace

// All sizes scale with the ring. A radius of 144 gives a minimum height of 7.2, a maximum of 100
// and 24 pixels per unit of band value, so a bar stops growing at a value of about 3.87.
PlayerSpectrumBars::PlayerSpectrumBars(float radius)
    : radius(radius),
      freqBarMinHeight(radius / 20),
      freqBarMaxHeight(radius / 1.44f),
      freqBarMultiplier(radius / 6),
      freqBarWidth(radius / 7.5f) {}

void PlayerSpectrumBars::build(engine::SceneObject& barsRotator,
                               std::shared_ptr<const engine::Sprite> sprite, engine::Color color) {
  for (int k = 0; k < BAR_COUNT; ++k) {
    engine::SceneObject& rotator = engine::SceneObject::create("PlayerTopBarRotator", &barsRotator);
    rotator.setLocalScale({1, 1, 1});
    rotator.setLocalPosition({});
    engine::SceneObject& bar = engine::SceneObject::create("PlayerTopBar", &rotator);
    auto& renderer = bar.addComponent<engine::SpriteRenderer>();
    renderer.setSprite(sprite);
    bar.setLocalScale({freqBarWidth, REST_HEIGHT, 1});
    bar.setLocalPosition(Dimensions::pixelToWorld({0, radius + REST_HEIGHT / 2, 0}));
    renderer.setColor(color.withAlpha(fullAlpha(k)));
    renderer.setSortingLayer("PlayerHigh");
    // Bar 0 gets -90 degrees and bar 16 gets 0, which leaves it pointing straight along the
    // parent's y axis.
    rotator.setLocalEulerAngles(
        {0, 0, BAR_STEP_DEGREES * static_cast<float>(k) - 2 * globalRotation});
    barsTop.emplace_back(&bar);
    barRotatorsTop.emplace_back(&rotator);
    renderers_.emplace_back(&renderer);
  }
}

void PlayerSpectrumBars::setAlpha(float alpha) {
  for (std::size_t k = 0; k < renderers_.size(); ++k) {
    if (engine::SpriteRenderer* renderer = renderers_[k].get())
      renderer->setAlpha(fullAlpha(static_cast<int>(k)) * alpha);
  }
}

void PlayerSpectrumBars::setColor(engine::Color color) {
  for (const auto& handle : renderers_) {
    if (engine::SpriteRenderer* renderer = handle.get())
      renderer->setColor(color.withAlpha(renderer->alpha()));
  }
}

bool PlayerSpectrumBars::setFrequencies(std::span<const float> freqs, float rampUpRatio) {
  if (freqs.size() < static_cast<std::size_t>(BAR_COUNT))
    return false;
  for (std::size_t i = 0; i < barsTop.size(); ++i) {
    engine::SceneObject* bar = barsTop[i].get();
    if (!bar)
      continue;
    // The cap comes before the ramp, so at a ratio of 0.5 even the loudest band reaches only half
    // the maximum height.
    const float h =
        rampUpRatio * std::min(freqBarMinHeight + freqBarMultiplier * freqs[i], freqBarMaxHeight);
    bar->setLocalScale({freqBarWidth, h, 1});
    // Adding half the height keeps the inner end on the ring: height 40 at radius 144 puts the
    // centre at 164.
    bar->setLocalPosition(Dimensions::pixelToWorld({0, h * 0.5f + radius, 0}));
  }
  return true;
}

}  // namespace game
