// Every ease: exact at both ends, the textbook value at the midpoint, and the in/out mirror.
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace engine {
namespace {

// Checks each easing curve at fixed points and against its mirror. CASES pairs an ease with its
// value at 0.5, and the parameterized suite runs once per row, so a failure names the curve. The
// two plain tests then check the table against the enum and the curves against each other. Both
// rely on enum order: LINEAR first, then groups of three in the order in, out, in-out.
struct EaseCase {
  Ease ease;
  float half;  // the value at t = 0.5 from the textbook formulas
};

const EaseCase CASES[] = {
    {Ease::LINEAR, 0.5f},         {Ease::IN_SINE, 0.2928932f},    {Ease::OUT_SINE, 0.7071068f},
    {Ease::IN_OUT_SINE, 0.5f},    {Ease::IN_QUAD, 0.25f},         {Ease::OUT_QUAD, 0.75f},
    {Ease::IN_OUT_QUAD, 0.5f},    {Ease::IN_CUBIC, 0.125f},       {Ease::OUT_CUBIC, 0.875f},
    {Ease::IN_OUT_CUBIC, 0.5f},   {Ease::IN_QUART, 0.0625f},      {Ease::OUT_QUART, 0.9375f},
    {Ease::IN_OUT_QUART, 0.5f},   {Ease::IN_QUINT, 0.03125f},     {Ease::OUT_QUINT, 0.96875f},
    {Ease::IN_OUT_QUINT, 0.5f},   {Ease::IN_EXPO, 0.03125f},      {Ease::OUT_EXPO, 0.96875f},
    {Ease::IN_OUT_EXPO, 0.5f},    {Ease::IN_CIRC, 0.1339746f},    {Ease::OUT_CIRC, 0.8660254f},
    {Ease::IN_OUT_CIRC, 0.5f},    {Ease::IN_BACK, -0.0876975f},   {Ease::OUT_BACK, 1.0876975f},
    {Ease::IN_OUT_BACK, 0.5f},    {Ease::IN_ELASTIC, -0.015625f}, {Ease::OUT_ELASTIC, 1.015625f},
    {Ease::IN_OUT_ELASTIC, 0.5f}, {Ease::IN_BOUNCE, 0.234375f},   {Ease::OUT_BOUNCE, 0.765625f},
    {Ease::IN_OUT_BOUNCE, 0.5f},
};

class TweenEaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEaseTable, IsExactAtTheEndsAndRightAtTheMiddle) {
  const EaseCase c = GetParam();
  // The ends are compared exactly, since a tween must land on its end value with no rounding left
  // over.
  EXPECT_EQ(evaluateEase(c.ease, 0), 0.0f);
  EXPECT_EQ(evaluateEase(c.ease, 1), 1.0f);
  EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.half, 1e-5f);
  // Out of range clamps to the ends.
  EXPECT_EQ(evaluateEase(c.ease, -0.5f), 0.0f);
  EXPECT_EQ(evaluateEase(c.ease, 1.5f), 1.0f);
  // Near the ends the curve meets them: no jump when a tween starts or lands.
  EXPECT_NEAR(evaluateEase(c.ease, 1e-6f), 0.0f, 0.01f);
  // The tolerance leaves room for curves that are steep at an end: OUT_CIRC has already climbed to
  // about 0.0014 at t = 1e-6.
  EXPECT_NEAR(evaluateEase(c.ease, 1 - 1e-6f), 1.0f, 0.01f);
}

// Test names must be unique and hold only letters, digits and underscores, so easeName has to
// return such a name for each ease.
INSTANTIATE_TEST_SUITE_P(Tween, TweenEaseTable, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(easeName(info.param.ease)); });

TEST(TweenEase, TableCoversEveryEase) {
  EXPECT_EQ(sizeof(CASES) / sizeof(CASES[0]), static_cast<std::size_t>(EASE_COUNT));
  for (int i = 0; i < EASE_COUNT; ++i)
    EXPECT_EQ(CASES[i].ease, static_cast<Ease>(i));
}

TEST(TweenEase, OutMirrorsInAndInOutJoinsThemSmoothly) {
  // LINEAR is 0 and has no mirror, so the walk starts at 1: IN_SINE, OUT_SINE and IN_OUT_SINE are
  // 1, 2 and 3, and the next family starts at 4.
  for (int family = 1; family < EASE_COUNT; family += 3) {
    const auto in = static_cast<Ease>(family);
    const auto out = static_cast<Ease>(family + 1);
    const auto inOut = static_cast<Ease>(family + 2);
    for (float t : {0.1f, 0.3f, 0.7f, 0.9f})
      EXPECT_NEAR(evaluateEase(out, t), 1 - evaluateEase(in, 1 - t), 1e-5f) << easeName(out);
    // An in-out curve switches halves at 0.5; a gap between them would show as a jump across this
    // tiny step.
    EXPECT_NEAR(evaluateEase(inOut, 0.49999f), evaluateEase(inOut, 0.50001f), 0.01f)
        << easeName(inOut);
  }
}

}  // namespace
}  // namespace engine
