// Planes: the z depth of each drawing plane, world units; smaller is nearer the camera. The
// names say which blending the plane's sprites use, so sprites that blend alike share a depth.
#pragma once

namespace game {

class Planes {
 public:
  static constexpr float cameraPlane() { return -300; }
  static constexpr float fadeOutPlane() { return -200; }
  static constexpr float topMost() { return -100; }
  static constexpr float uiPlane_BlendingAdd() { return -60; }
  static constexpr float uiPlane_BlendingAlpha() { return -50; }
  static constexpr float glowPlane_BlendingAdd() { return -45; }
  static constexpr float tutorialOverlayPlane() { return -40; }
  static constexpr float playerPlane_BlendingAlpha() { return -30; }
  static constexpr float menuPlane_BlendingAdd() { return -15; }
  static constexpr float menuPlane_BlendingAlpha() { return -12; }
  static constexpr float dotsUpperPlane_BlendingMultiply() { return -7; }
  static constexpr float dotsUpperPlane_BlendingAdd() { return -5; }
  static constexpr float dotsUpperPlane_BlendingAlpha() { return -2; }
  static constexpr float dotsSpritePlane_BlendingAdd() { return 1; }
  static constexpr float dotsLowerPlane_BlendingAlpha() { return 2; }
  static constexpr float starsPlane_BlendingAlpha() { return 100; }
  static constexpr float noisePlane_BlendingMultiply() { return 150; }
  static constexpr float backgroundPlane_BlendingAlpha() { return 200; }
  static constexpr float gradientPlane_BlendingAlpha() { return 300; }
};

}  // namespace game
