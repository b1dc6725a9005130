// The browser's devicemotion values in the engine's convention, and the sign check.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/web/motion_converter.h"

namespace engine {
namespace {

constexpr double G = MotionConverter::STANDARD_GRAVITY;
const double NaN = std::nan("");

void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(MotionConverterTest, W3cReadingsBecomeGravityDownAndPushesTheirSign) {
  MotionConverter c;
  // Upright and still: the browser reports +g on y including gravity.
  auto still = c.convert({0, 0, 0, 0, G, 0});
  ASSERT_TRUE(still);
  expectNear(still->withGravity, {0, -1, 0});
  expectNear(*still->gravity, {0, -1, 0});
  EXPECT_EQ(c.sign(), 1);
  // A forward flick: the phone accelerates away from the player, W3C z negative.
  auto flick = c.convert({0, 0, -0.8 * G, 0, G, -0.8 * G});
  expectNear(flick->withGravity, {0, -1, 0.8f});
  expectNear(flick->withGravity - *flick->gravity, {0, 0, 0.8f});
}

TEST(MotionConverterTest, ABrowserWithTheOppositeSignIsFlippedForGood) {
  MotionConverter c;
  auto first = c.convert({0, 0, 0, 0, -G, 0});
  EXPECT_EQ(c.sign(), -1);
  expectNear(first->withGravity, {0, -1, 0});
  expectNear(*first->gravity, {0, -1, 0});
  // Later readings keep the flip, even a tilted one that would not have settled it.
  auto later = c.convert({0.5 * G, 0, 0, 0.5 * G, -0.5 * G, 0});
  expectNear(later->withGravity, {0.5f, -0.5f, 0});
  EXPECT_EQ(c.sign(), -1);
}

TEST(MotionConverterTest, EmptyAndPartialEventsAreHandled) {
  MotionConverter c;
  EXPECT_FALSE(c.convert({0, 0, 0, 0, 0, 0}));  // the all-null event after registering
  EXPECT_FALSE(c.convert({NaN, NaN, NaN, NaN, NaN, NaN}));
  EXPECT_EQ(c.sign(), 0);
  // Moving or tilted: not upright, so the sign stays open (W3C assumed meanwhile).
  auto tilted = c.convert({NaN, NaN, NaN, 0.7 * G, 0.7 * G, 0});
  ASSERT_TRUE(tilted);
  EXPECT_EQ(c.sign(), 0);
  EXPECT_FALSE(tilted->gravity.has_value());  // no `acceleration`: no gyroscope gravity
  expectNear(tilted->withGravity, {-0.7f, -0.7f, 0});
}

}  // namespace
}  // namespace engine
