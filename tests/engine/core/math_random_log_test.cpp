// Value types, the random generator and log capture.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace engine {
namespace {

TEST(MathTest, EulerAnglesSurviveTheQuaternionRoundTrip) {
  for (Vec3 e : {Vec3{0, 0, 90}, Vec3{30, 45, 60}, Vec3{10, 200, 350}, Vec3{0, 90, 0}}) {
    const Quat q = Quat::fromEuler(e);
    const Quat back = Quat::fromEuler(q.toEuler());
    // Different Euler triples can describe the same rotation, so the test compares where both
    // quaternions take a point instead of comparing the angles.
    const Vec3 p{1, 2, 3};
    const Vec3 a = q.rotate(p);
    const Vec3 b = back.rotate(p);
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }
  // z first: a quarter turn about z takes x to y.
  const Vec3 r = Quat::fromEuler({0, 0, 90}).rotate({1, 0, 0});
  EXPECT_NEAR(r.y, 1, 1e-6f);
}

TEST(MathTest, AffineInverseUndoesTheTransform) {
  // The uneven scale together with a rotation matters: transposing the 3x3 part, which is enough
  // for a pure rotation, would not undo this matrix.
  const Mat4 m = Mat4::trs({3, -2, 5}, Quat::fromEuler({10, 20, 30}), {2, 3, 0.5f});
  const Vec3 p{0.5f, 7, -1};
  const Vec3 back = m.affineInverse().transformPoint(m.transformPoint(p));
  EXPECT_NEAR(back.x, p.x, 1e-4f);
  EXPECT_NEAR(back.y, p.y, 1e-4f);
  EXPECT_NEAR(back.z, p.z, 1e-4f);
}

TEST(RandomTest, RangesKeepTheirBoundsAndSeedsRepeat) {
  Random a(42);
  Random b(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = a.range(3, 7);
    EXPECT_EQ(v, b.range(3, 7));
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 7);
    seen.insert(v);
    const float f = a.range(-1.0f, 1.0f);
    // The value is dropped, but the draw keeps b in step with a; without it the next integer
    // comparison would use different places in the sequence.
    b.range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  // The upper bound is excluded for integers, so 3, 4, 5 and 6 should all turn up.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(a.range(5, 5), 5);  // empty range
  Random c(43);
  EXPECT_NE(Random(42).next(), c.next());
}

TEST(LogTest, CaptureCollectsLinesAndLevels) {
  LogCapture outer;
  log("outer line");
  {
    LogCapture inner;
    logError("something failed");
    EXPECT_TRUE(inner.contains("failed"));
    EXPECT_EQ(inner.lines().front().level, LogLevel::ERROR);
  }
  // Only the first line was logged while outer was the innermost capture; the error went to inner
  // alone.
  EXPECT_EQ(outer.count("line"), 1);
  EXPECT_FALSE(outer.contains("failed"));
}

}  // namespace
}  // namespace engine
