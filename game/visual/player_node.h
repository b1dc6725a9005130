// PlayerNode: the figure at the bottom of the game screen where the lights arrive: a glowing
// ring, an optional bullseye (tutorial), 64 bars dancing with the spectrum and three beat lights
// a side. It pulses on the beats, squashes, swells, bounces, tints itself for the player's moves
// and flashes red on a miss. A plain class owned by the game scene: its scene objects belong to
// the scene and live until it unloads; the node holds them by handle. Start at the constructor,
// then animateIn() and the reactions below it.
#pragma once

#include <memory>
#include <span>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/rhythm/rhythm_data.h"
#include "engine/tween/tween.h"
#include "game/gameplay/gameplay_enums.h"
#include "game/visual/player_beat_lights.h"
#include "game/visual/player_spectrum_bars.h"

namespace engine {
class SceneObject;
class SpriteAtlas;
class SpriteRenderer;
}  // namespace engine

namespace game {

class PlayerNode {
 public:
  /// Builds the figure, invisible and small, in the scene being built, at the scene's origin.
  explicit PlayerNode(PlayerLevel level);
  /// Stops the node's own animations (they call back into it); its scene objects stay.
  ~PlayerNode();
  PlayerNode(const PlayerNode&) = delete;
  PlayerNode& operator=(const PlayerNode&) = delete;

  /// Makes `masterNode` a child of `parent` (the main camera's object).
  void reparent(engine::SceneObject& parent);
  /// Puts the figure on the player line: local (0, bottomPositionY, 300) under its parent.
  void startAtBottomPosition();
  /// Adds the tutorial's bullseye inside the ring, transparent until the next alpha change.
  void createBullseye();

  /// Fades and bounces the figure in over `duration` seconds; beat bumps count from 0.85 of it,
  /// the bars start turning and the bars and beat lights ramp up over 4 s.
  void animateIn(float duration);
  /// Fades the figure out over `duration` seconds; beat bumps, bars and beat lights stop for good.
  void animateOut(float duration);

  /// A beat: the centre swells to 0.25 + `intensity` times its size and back in 0.16 s. Ignored
  /// before animateIn() has run 0.85 of its time, after animateOut(), or without the centre.
  void bpmBump(float intensity);
  /// Every frame: the beat lights for the beats of `upcomingBeats` (the song's beat track) within
  /// 2.95 beats of `currentAudioTime` (seconds of song audio) at `currentBPM`.
  void updateBeatsUI(double currentAudioTime, const engine::rhythm::BeatTrack& upcomingBeats,
                     float currentBPM);
  /// A frequency frame: bar i takes the height of band i. Fewer than 64 values change nothing.
  void setFrequencies(std::span<const float> freqs);

  /// A forward flick: the figure squashes to half size and back within `duration` seconds. The
  /// animation is built on the first call and replayed after: later durations are ignored.
  void frontBump(float duration);
  /// A backward flick: the same, swelling to 1.5 times.
  void backBump(float duration);
  /// A sideways or upward move: the centre is thrown one ring radius that way and back in
  /// 0.155 s; a new bounce cancels the running one. NONE does not move it.
  void bounce(Direction direction);
  /// Tints the ring and bars from the player colour to `tempColor` and back, over `duration`
  /// seconds in all.
  void lerpToColorAndBack(engine::Color tempColor, float duration);
  /// Trembles the centre for `duration` seconds, then puts it back at its rest place.
  void shake(float duration);
  /// A miss: a red flash (0.1 s in, 0.3 s out), a 0.4 s tremble, and one vibration when
  /// `shouldRumble` (the user's vibration setting).
  void redFlash(bool shouldRumble);

  /// The ring and the bullseye at `alpha`; every bar at `alpha` times its own full alpha.
  void setCenterHUDAlpha(float alpha);
  /// The ring and every bar take the colour's red, green and blue, keeping their alpha.
  void setColor(engine::Color color);

  /// The rest scale of the centre.
  static constexpr float centerHUDScale = 1.25f;

  PlayerLevel level;
  /// "PlayerNode": the root; the forward and backward bumps scale it.
  engine::Ref<engine::SceneObject> masterNode;
  /// "PlayerNodeCenterHUD": ring, bullseye and bars; beat bumps scale it, bounces move it.
  engine::Ref<engine::SceneObject> centerHUD;
  /// "PlayerNode-Circles", the ring.
  engine::Ref<engine::SceneObject> circles;
  /// None until createBullseye().
  engine::Ref<engine::SceneObject> bullseye;
  /// "BarsRotator": the parent of the bars, turned slowly once the figure is in.
  engine::Ref<engine::SceneObject> barsRotator;
  /// The ring's radius, pixels.
  float radius;
  /// World y of the player line: 30 % of the screen's long side below the centre.
  float bottomPositionY;
  PlayerSpectrumBars bars;
  PlayerBeatLights lights;
  /// The nearest upcoming beats whose lights stay hidden; each beat bump takes one off.
  int beatsToSkip = 1;
  /// 0 to 1: scales the bars' heights and the beat lights' alpha.
  float rampUpRatio = 0;
  bool animatedIn = false;
  bool stopUpdatingBeatsUI = false;
  engine::Color normalColor;
  engine::Color redColor;

  /// The "playerV2" atlas of the screen's resolution, shared by every living node; null when it
  /// could not be loaded (the sprites then stay empty).
  std::shared_ptr<engine::SpriteAtlas> textureAtlasV2;

 private:
  void buildRing();
  void buildBars();
  void buildRedFlash();
  /// A bump of `masterNode` to `size` and back, built on first use into `sequence`.
  void playBump(engine::Sequence& sequence, float size, float duration);
  engine::SpriteRenderer* ringRenderer() const;
  engine::SpriteRenderer* bullseyeRenderer() const;

  /// The latest beat bump; the cached bumps and the miss flash, replayed by each call.
  engine::Sequence bumpSequence;
  engine::Sequence frontBumpSequence;
  engine::Sequence backBumpSequence;
  engine::Sequence redFlashSequence;
  bool badTempoLogged_ = false;
  bool shortSpectrumLogged_ = false;
};

}  // namespace game
