// A GL context for screenshot tests: a hidden 200 × 200 window on SDL's offscreen driver, a
// headless App on it (deterministic clock), a camera at the origin showing 100 pixels per unit.
// Probes read pixels in memory; a failing test writes its frame to a PNG named after it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/render.h"

namespace engine {

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int SIZE = 200;
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  /// Draws one frame (after `frames` - 1 earlier ones) and answers its pixels.
  const Image& render(int frames = 1);
  /// The pixel at world point (x, y) of the test camera.
  Color at(float x, float y) const;
  Camera& camera() { return *camera_; }
  /// A sprite object of `size` world units filled with `color`, at (x, y, z).
  SpriteRenderer& square(Color color, float size, Vec3 position);

  static std::unique_ptr<SdlWindow> window_;
  HeadlessApp app_;
  Camera* camera_ = nullptr;
  Image frame_;
  std::shared_ptr<const Sprite> white_;
};

/// Each channel within `tolerance` of the expected (0 to 1).
::testing::AssertionResult near(Color actual, Color expected, float tolerance = 0.02f);

}  // namespace engine
