// PlayerBeatLights: three lights on each side of the player ring that slide in towards it ahead
// of the next beats, each arriving on its beat: a bright "beat" light for a beat that carries a
// target, a dim "offbeat" one otherwise. A plain part of PlayerNode; the lights are scene
// objects of the scene, held here by handle.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/rhythm/rhythm_data.h"

namespace engine {
class SceneObject;
class SpriteAtlas;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace game {

class PlayerBeatLights {
 public:
  static constexpr int LIGHTS_PER_SIDE = 3;
  static constexpr int SORTING_ORDER = 50;
  /// How far ahead the lights look, in beats.
  static constexpr float WINDOW_BEATS = 2.95f;

  /// Creates the lights ("PlayerNodeBeatLightLeft", also on the right) under `masterNode`,
  /// transparent white, at its centre. `atlas` (may be null) gives the "beat" and "offbeat"
  /// sprites.
  void build(engine::SceneObject& masterNode, const engine::SpriteAtlas* atlas);

  /// Places the lights for the beats of `upcomingBeats` in [currentAudioTime, currentAudioTime +
  /// the window] (seconds of song audio): light i shows the i-th of them, at full distance and
  /// transparent while i < `beatsToSkip`; every light is faded by `rampUpRatio` (0 to 1).
  /// `radius` is the ring's, pixels. Lights with no beat keep their last state.
  void update(double currentAudioTime, const engine::rhythm::BeatTrack& upcomingBeats,
              float currentBPM, int beatsToSkip, float rampUpRatio, float radius);

  /// Fades every light out over `seconds`.
  void fadeOut(float seconds);

  /// The lights' sprites; null without the atlas.
  std::shared_ptr<const engine::Sprite> v2BeatSprite;
  std::shared_ptr<const engine::Sprite> v2OffbeatSprite;
  /// Nearest first.
  std::vector<engine::Ref<engine::SceneObject>> beatLightsLeftV2;
  std::vector<engine::Ref<engine::SceneObject>> beatLightsRightV2;
  /// The beats found by the last update, in time order.
  std::vector<engine::rhythm::Beat> beats;

 private:
  /// One light at distance `x` (world units, signed), scale `s`, alpha `alpha`.
  static void place(const engine::Ref<engine::SceneObject>& light, float x, float s, float alpha,
                    const std::shared_ptr<const engine::Sprite>& sprite);
};

}  // namespace game
