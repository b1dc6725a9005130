// PlayerSpectrumBars: the ring of 64 short radial bars around the player ring, one per band of
// the music's frequency spectrum, that grow outwards with their band. A plain part of
// PlayerNode: the bars are scene objects of the scene, held here by handle.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace game {

class PlayerSpectrumBars {
 public:
  static constexpr int BAR_COUNT = 64;
  /// Full alpha of the even-numbered and of the odd-numbered bars.
  static constexpr float maxBarAlpha1 = 0.55f;
  static constexpr float maxBarAlpha2 = 0.35f;
  /// Degrees; the ring of bars starts two of these before the x axis.
  static constexpr float globalRotation = 45;
  /// The bars' height before the first spectrum, pixels.
  static constexpr float REST_HEIGHT = 20;

  /// The bar geometry for a ring of `radius` pixels.
  explicit PlayerSpectrumBars(float radius);

  /// Creates the 64 rotators ("PlayerTopBarRotator") under `barsRotator`, each with its bar
  /// ("PlayerTopBar") showing `sprite` (none when null) in `color`, on the "PlayerHigh" layer.
  void build(engine::SceneObject& barsRotator, std::shared_ptr<const engine::Sprite> sprite,
             engine::Color color);

  /// Every bar at `alpha` times its own full alpha, keeping its colour.
  void setAlpha(float alpha);
  /// Every bar takes the red, green and blue of `color` and keeps its alpha.
  void setColor(engine::Color color);
  /// Bar i grows outwards from the ring to the height of band i, times `rampUpRatio`. A spectrum
  /// with fewer values than bars changes nothing and answers false; extra values are ignored.
  bool setFrequencies(std::span<const float> freqs, float rampUpRatio);

  /// Bar k's full alpha.
  static float fullAlpha(int k) { return k % 2 == 0 ? maxBarAlpha1 : maxBarAlpha2; }

  /// Pixels, from the ring's radius.
  float radius;
  float freqBarMinHeight;
  float freqBarMaxHeight;
  float freqBarMultiplier;
  float freqBarWidth;
  /// The bars and their rotators, in creation order (index 0..63).
  std::vector<engine::Ref<engine::SceneObject>> barsTop;
  std::vector<engine::Ref<engine::SceneObject>> barRotatorsTop;

 private:
  std::vector<engine::Ref<engine::SpriteRenderer>> renderers_;
};

}  // namespace game
