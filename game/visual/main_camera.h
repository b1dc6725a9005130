// MainCamera: the game's world camera. When it starts it sets up the screen (a camera that shows
// the screen pixel for pixel), the tween facility, the two masks of the ramp and the bloom; then
// the scene's controller slides the ramp in and out and plays the camera side of an upward move
// and of the song's last section.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace game {

class MainCamera final : public engine::Component {
 public:
  /// Scene wiring: the camera, and the two sprite-mask objects of the ramp (either may be
  /// missing: it is skipped).
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::SceneObject> maskSpriteObject;
  engine::Ref<engine::SceneObject> halfMaskSpriteObject;

  /// The screen's sides in pixels, measured when the camera starts.
  int longScreenDimension = 0;
  int shortScreenDimension = 0;
  /// The ramp the lights travel on, from the first animateScrollingUI().
  engine::Ref<engine::SceneObject> rampSpriteObject;

  /// Shows the ramp: slides it up from below the screen over `seconds` (a flat ramp fades in
  /// with the still background). Does nothing once the ramp exists.
  void animateScrollingUI(float seconds);
  /// Sinks the ramp by a quarter of its height over `seconds` (not with the still background).
  void animateScrollingUIOut(float seconds);
  /// An upward move: the ramp and its masks zoom in by 2.5 %, the ramp shakes sideways, then all
  /// zoom back, over `seconds` in all. Needs the ramp.
  void zoomInShakeZoomOut(float seconds);
  /// The last section: the bloom's fade amount pulses 0.4 ↔ 0.95 forever, on capable devices.
  void enableRainbowMode();

  /// Whether the device may run the bloom: not on the two lowest tiers nor mid-tier Android.
  static bool bloomAllowed();

 protected:
  void start() override;

 private:
  void setUpTweens();
  void measureScreen();
  void setUpFrameRate();
  /// Puts the mask picture `name` on the mask object, its bottom edge on the screen's.
  void setUpMask(const engine::Ref<engine::SceneObject>& maskObject, const char* name);
  void preEnableRainbowMode();
  void setScaleFactor(float factor);
  engine::Vec3 artworkScale(float factor = 1) const;
  /// The ramp sprite's height in screen pixels (0 without a sprite).
  float rampHeightPixels() const;
};

}  // namespace game
