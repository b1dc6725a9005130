// Dimensions: the conversion between pixels and world units (100 pixels make one unit) and the
// sizes of dots, lines and the player ring for the screen's asset classes, computed once from
// AssetLoader's choices. Start at the cached getters; cacheGridDimensions() fills them.
#pragma once

#include "engine/core/math.h"

namespace game {

class Dimensions {
 public:
  /// Pixels to world units.
  static float pixelToWorldCoordinates(float x);
  /// World units to pixels.
  static float worldToPixelCoordinates(float x);
  static engine::Vec3 pixelToWorld(engine::Vec3 v);
  static engine::Vec3 worldToPixel(engine::Vec3 v);

  /// The user acceleration, in g, at which a movement counts.
  static float scrollingMotionThreshold() { return 0.45f; }
  static float scrollingMotionHighThreshold() { return 0.75f; }

  // Sizes in pixels for the current asset classes. Each is computed on first use and kept; one
  // that is still 0 (no matching class yet) recomputes on every call and answers 0.
  static float gridWidth();
  static float gridHeight();
  /// A quarter of the dot's outer radius.
  static float margin();
  static float playerRadius();
  static float startingDotRadius();
  static float rotatorDotRadius();
  static float dotOuterRadius();
  static float dotInnerRadius();
  static float lineLength();
  static float lineWidth();

  /// Fills the sizes from AssetLoader::assetSubfolderName and newAssetSubfolderName; a class
  /// that matches no row leaves its sizes as they were.
  static void cacheGridDimensions();

  /// Forgets every size, so a test can compute them for other asset classes.
  static void resetForTests();

 private:
  /// `value` once the cache has been tried for it.
  static float cached(const float& value);

  static inline float _gridWidth = 0;
  static inline float _gridHeight = 0;
  static inline float _dotRadius = 0;
  static inline float _lineLength = 0;
  static inline float _lineWidth = 0;
  static inline float _dotInnerRadius = 0;
  static inline float _playerRadius = 0;
  static inline float _startingDotRadius = 0;
  static inline float _rotatorDotRadius = 0;
};

}  // namespace game
