// The detector bank: hand-written user-acceleration samples through the five detectors, the
// counts they leave, and the bank starting over after a movement so the next one is judged.
#include "game/scenes/detector_bank.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr double STEP = 1.0 / 60;

// Feeds values on one axis (0 x, 1 y, 2 z) at 60 Hz from `start`; returns the next time.
double feedAxis(DetectorBank& bank, int axis, const std::vector<float>& values, double start) {
  double t = start;
  for (float v : values) {
    engine::Vec3 user;
    (axis == 0 ? user.x : axis == 1 ? user.y : user.z) = v;
    bank.feed(user, t);
    t += STEP;
  }
  return t;
}

std::vector<float> still(double seconds, float value = 0) {
  return std::vector<float>(static_cast<std::size_t>(seconds * 60), value);
}

std::array<int, 5> triggered(const DetectorBank& bank) {
  std::array<int, 5> out{};
  for (std::size_t i = 0; i < 5; ++i)
    out[i] = bank.triggeredCount(DetectorBank::MOVEMENTS[i]);
  return out;
}

std::array<int, 5> inverted(const DetectorBank& bank) {
  std::array<int, 5> out{};
  for (std::size_t i = 0; i < 5; ++i)
    out[i] = bank.invertedCount(DetectorBank::MOVEMENTS[i]);
  return out;
}

TEST(DetectorBank, EachPulseIsReportedAsItsDetectorSeesIt) {
  struct Case {
    const char* name;
    int axis;
    std::vector<float> samples;
    std::array<int, 5> triggered;  // forward, towards, left, right, up
    std::array<int, 5> inverted;
  };
  const Case cases[] = {
      {"forward flick", 2, {0, 0.3f, 0.9f, 0.4f, -0.2f, -0.3f, -0.1f}, {1, 0, 0, 0, 0}, {}},
      {"towards flick", 2, {0, -0.3f, -0.9f, -0.4f, 0.2f, 0.3f, 0.1f}, {0, 1, 0, 0, 0}, {}},
      {"left flick", 0, {0, 0.3f, 0.9f, 0.4f, -0.2f, -0.3f, -0.1f}, {0, 0, 1, 0, 0}, {}},
      {"right flick", 0, {0, -0.3f, -0.9f, -0.4f, 0.2f, 0.3f, 0.1f}, {0, 0, 0, 1, 0}, {}},
      {"upward move", 1, {0, -0.3f, -0.9f, -0.4f, 0.2f, 0.3f, 0.1f}, {0, 0, 0, 0, 1}, {}},
      // A hard stop past the threshold: the opposite detector calls it inverted.
      {"forward, hard stop", 2, {0, 0.9f, 0.2f, -0.6f, -0.1f}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}},
      // Backwards first, then forwards: the forward detector reports it the wrong way round.
      {"towards, then forward", 2, {0.1f, -0.6f, 0.5f}, {0, 1, 0, 0, 0}, {1, 0, 0, 0, 0}},
      {"too weak", 2, {0, 0.3f, 0.44f, 0.3f, 0}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DetectorBank bank;
    feedAxis(bank, c.axis, c.samples, 0);
    EXPECT_EQ(triggered(bank), c.triggered);
    EXPECT_EQ(inverted(bank), c.inverted);
  }
}

TEST(DetectorBank, StartsOverOnceTheMovementSettledSoTheNextIsCaught) {
  DetectorBank bank;
  const std::vector<float> forward{0, 0.9f, 0.3f, -0.3f, -0.2f, 0};
  const std::vector<float> towards{0, -0.8f, -0.3f, 0.3f, 0.2f, 0};
  double t = 0;
  for (int flick = 0; flick < 3; ++flick) {
    t = feedAxis(bank, 2, forward, t);
    t = feedAxis(bank, 2, still(0.5), t);
  }
  EXPECT_EQ(bank.resetCount(), 3);
  // Without the fresh start the towards detector would still hold the forward peaks and call
  // this one inverted.
  t = feedAxis(bank, 2, towards, t);
  feedAxis(bank, 2, still(0.5), t);
  EXPECT_EQ(triggered(bank), (std::array<int, 5>{3, 1, 0, 0, 0}));
  EXPECT_EQ(inverted(bank), (std::array<int, 5>{}));
}

TEST(DetectorBank, HoldingStillNeverStartsOverNorFires) {
  DetectorBank bank;
  feedAxis(bank, 2, still(5, 0.05f), 0);
  EXPECT_EQ(bank.resetCount(), 0);
  EXPECT_EQ(triggered(bank), (std::array<int, 5>{}));
  EXPECT_EQ(inverted(bank), (std::array<int, 5>{}));
}

TEST(DetectorBank, APhoneThatNeverSettlesStartsOverASecondAfterTheVerdict) {
  DetectorBank bank;
  // A steady 0.3 g offset (a tilted phone without a gyroscope) is never still.
  double t = feedAxis(bank, 2, {0.3f, 0.6f}, 0);
  t = feedAxis(bank, 2, still(0.9, 0.3f), t);
  EXPECT_EQ(bank.resetCount(), 0);
  t = feedAxis(bank, 2, still(0.2, 0.3f), t);
  EXPECT_EQ(bank.resetCount(), 1);
  feedAxis(bank, 2, {0.6f}, t);
  EXPECT_EQ(bank.triggeredCount(GameplayMode::GAMEPLAY_FRONT), 2);
}

TEST(DetectorBank, TriggerTimesAndUnknownMovements) {
  DetectorBank bank;
  EXPECT_EQ(bank.lastTriggerTime(GameplayMode::GAMEPLAY_LEFT), std::nullopt);
  feedAxis(bank, 0, {0, 0.2f, 0.7f}, 1.0);
  ASSERT_TRUE(bank.lastTriggerTime(GameplayMode::GAMEPLAY_LEFT).has_value());
  EXPECT_DOUBLE_EQ(*bank.lastTriggerTime(GameplayMode::GAMEPLAY_LEFT), 1.0 + 2 * STEP);
  EXPECT_EQ(DetectorBank::indexOf(GameplayMode::GAMEPLAY_NONE), std::nullopt);
  EXPECT_EQ(bank.triggeredCount(GameplayMode::GAMEPLAY_NONE), 0);
  EXPECT_EQ(bank.invertedCount(GameplayMode::GAMEPLAY_NONE), 0);
  EXPECT_EQ(bank.lastTriggerTime(GameplayMode::GAMEPLAY_NONE), std::nullopt);
}

}  // namespace
}  // namespace game
