// Shakes: bounded by their strength, back at the origin at the end, fading when asked, and the
// same path for the same seed.
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/tween/shake.h"
#include "tween_fixture.h"

namespace engine {
namespace {

// Checks shakes at two levels. The first tests call shakeOffset directly with a definition, a seed
// and a time, so they can sample any moment without frames. The later ones run shake tweens on an
// app, where the path depends on the shared generator random(), so run seeds that before it makes
// a shake. At both levels the offset must return to exactly zero when the duration is over.
TEST(TweenShakeOffset, StaysWithinTheStrengthOfEachAxisAndEndsAtTheOrigin) {
  const ShakeDef defs[] = {
      {.strength = {0.3f, 0.2f, 0}, .duration = 1, .vibrato = 10, .randomness = 90},
      {.strength = {0.5f, 0, 0},
       .duration = 0.4f,
       .vibrato = 20,
       .randomness = 20,
       .fadeOut = false},
      {.strength = {0, 0, 15}, .duration = 2, .vibrato = 5, .randomness = 180},
  };
  for (const ShakeDef& def : defs) {
    for (std::uint64_t seed : {1ull, 77ull, 123456789ull}) {
      // The largest offset seen. Without it, a shake that never moved would pass the upper bounds.
      float reach = 0;
      for (int i = 0; i <= 400; ++i) {
        const Vec3 p = shakeOffset(def, seed, def.duration * i / 400.0f);
        EXPECT_LE(std::fabs(p.x), def.strength.x + 1e-6f);
        EXPECT_LE(std::fabs(p.y), def.strength.y + 1e-6f);
        EXPECT_LE(std::fabs(p.z), def.strength.z + 1e-6f);
        reach = std::max({reach, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
      }
      EXPECT_GT(reach, 0.3f * std::max({def.strength.x, def.strength.y, def.strength.z}));
      // Exact zeros at both ends mean that the target neither jumps when a shake starts nor drifts
      // after repeated shakes.
      EXPECT_EQ(shakeOffset(def, seed, 0), (Vec3{}));
      EXPECT_EQ(shakeOffset(def, seed, def.duration), (Vec3{}));
    }
  }
}

TEST(TweenShakeOffset, OneAxisShakeSwingsFromSideToSideAtTheVibrato) {
  // The dot's miss shake: horizontal, 10 swings a second, 20 degrees of randomness, no fade.
  const ShakeDef def{
      .strength = {1, 0, 0}, .duration = 1, .vibrato = 10, .randomness = 20, .fadeOut = false};
  float previous = 0;
  // Visits the nine inner waypoints, 0.1 s apart; both ends rest at the origin and have no side.
  for (int i = 1; i < 10; ++i) {
    const Vec3 p = shakeOffset(def, 42, i / 10.0f);
    // A waypoint leans at most 20 degrees off the axis, so with strength 1 its x keeps at least
    // cos 20, about 0.94.
    EXPECT_GE(std::fabs(p.x), std::cos(20 * 3.14159265f / 180) - 1e-5f) << i;
    EXPECT_EQ(p.y, 0);
    if (i > 1) {
      // A negative product means that the two neighbouring waypoints lie on opposite sides.
      EXPECT_LT(p.x * previous, 0) << "waypoint " << i << " is on the same side";
    }
    previous = p.x;
  }
}

TEST(TweenShakeOffset, FadeOutShrinksTowardsTheEndAndSnappingRounds) {
  const ShakeDef fading{.strength = {1, 1, 0}, .duration = 1, .vibrato = 20};
  // fadeOut is not set, so this relies on fading being the default. At i = 18, t is 0.9 and a
  // tenth of the strength is left, hence the bound.
  for (int i = 18; i <= 20; ++i)
    EXPECT_LE(shakeOffset(fading, 5, i / 20.0f).length(), 0.1f + 1e-5f);
  const ShakeDef snapped{.strength = {3, 3, 0}, .duration = 1, .vibrato = 10, .snapping = true};
  // Fifty samples give five per swing, so rounding is checked between the waypoints too.
  for (int i = 0; i < 50; ++i) {
    const Vec3 p = shakeOffset(snapped, 9, i / 50.0f);
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_EQ(p.y, std::round(p.y));
  }
}

class TweenShakeTest : public TweenTest {
 protected:
  // Plays one shake from start to end and returns the position after each frame. Eight frames of
  // 0.25 s match the 2 s duration exactly, so the last entry is the origin. The object is
  // destroyed at the end, so each run works on a new one.
  std::vector<Vec3> run(std::uint64_t seed) {
    random().seed(seed);
    SceneObject& hud = SceneObject::create("hud");
    hud.setLocalPosition({1, 2, 3});
    bool done = false;
    tween::shakeLocalPosition(hud, {.strength = {0.2f, 0.16f, 0},
                                    .duration = 2,
                                    .vibrato = 10,
                                    .randomness = 20,
                                    .fadeOut = false})
        .onComplete([&] { done = true; });
    std::vector<Vec3> path;
    for (int i = 0; i < 8; ++i) {
      frame();
      path.push_back(hud.localPosition());
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(hud.localPosition(), (Vec3{1, 2, 3}));  // back where it started
    hud.destroy();
    return path;
  }
};

TEST_F(TweenShakeTest, SameSeedSamePathAndAnotherSeedAnotherPath) {
  const std::vector<Vec3> first = run(2024);
  const std::vector<Vec3> again = run(2024);
  const std::vector<Vec3> other = run(7);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  for (const Vec3& p : first) {
    EXPECT_LE(std::fabs(p.x - 1), 0.2f + 1e-5f);
    EXPECT_LE(std::fabs(p.y - 2), 0.16f + 1e-5f);
    // The z strength is 0, so z must stay exactly 3.
    EXPECT_EQ(p.z, 3);
  }
}

TEST_F(TweenShakeTest, SetterShakeAndRotationShakeAroundTheirOrigins) {
  Vec3 seen;
  tween::shake({5, 5, 5}, {.strength = {1, 1, 1}, .duration = 0.5f}, [&](Vec3 v) { seen = v; });
  SceneObject& ramp = SceneObject::create("ramp");
  ramp.setLocalEulerAngles({0, 0, 45});
  tween::shakeLocalRotation(ramp, {.strength = {0, 0, 10}, .duration = 0.5f});
  // Two frames span the 0.5 s: the first samples the middle of the shake, the second its end.
  frame();
  EXPECT_NE(seen, (Vec3{5, 5, 5}));
  EXPECT_LE(std::fabs(ramp.localEulerAngles().z - 45), 10.0f);
  frame();
  EXPECT_EQ(seen, (Vec3{5, 5, 5}));
  EXPECT_EQ(ramp.localEulerAngles(), (Vec3{0, 0, 45}));
}

}  // namespace
}  // namespace engine
