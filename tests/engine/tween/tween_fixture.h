// A headless App with quarter-second frames, and a clean tween pool after each test.
#pragma once

#include <gtest/gtest.h>

#include "engine/platform/headless/headless.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { h.backend->setFrameLength(0.25); }
  void TearDown() override { tween::resetForTests(); }
  /// Runs one frame: every tween advances by a quarter of a second.
  void frame() { h.app->step(); }
  HeadlessApp h = makeHeadlessApp();
};

/// out-quad, the default ease.
inline float outQuad(float t) {
  return 1 - (1 - t) * (1 - t);
}

}  // namespace engine
