// Move on the headless App: the 1 % step, one point reached and kept, two points travelled back
// and forth with the rotation following, and data without points or with too few rotations.
#include "game/visual/move.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"

namespace game {
namespace {

class MoveTest : public ::testing::Test {
 protected:
  Move& mover(std::vector<engine::Vec3> points, std::vector<engine::Vec3> orients,
              engine::Vec3 start = {}) {
    object.setPosition(start);
    Move& move = object.addComponent<Move>();
    move.points = std::move(points);
    move.orients = std::move(orients);
    return move;
  }
  /// The z rotation in degrees from -180 to 180, so a turn just past 0 does not read as 360.
  float zDegrees() const {
    const float z = object.eulerAngles().z;
    return z > 180 ? z - 360 : z;
  }

  engine::HeadlessApp h = engine::makeHeadlessApp();
  engine::SceneObject& object = engine::SceneObject::create("Mover");
};

TEST_F(MoveTest, OnePointIsApproachedOnePercentPerFrameAndKept) {
  Move& move = mover({{2, 1, 0}}, {{0, 0, 0}});
  h.app->runFrames(1);
  EXPECT_FLOAT_EQ(object.position().x, 0.02f);
  EXPECT_FLOAT_EQ(object.position().y, 0.01f);

  float previousX = object.position().x;
  for (int frame = 0; frame < 1500; ++frame) {
    h.app->runFrames(1);
    ASSERT_GE(object.position().x, previousX) << "frame " << frame;
    ASSERT_LE(object.position().x, 2.0f) << "frame " << frame;
    previousX = object.position().x;
  }
  EXPECT_NEAR(object.position().x, 2, 1e-3);
  EXPECT_NEAR(object.position().y, 1, 1e-3);
  EXPECT_EQ(move.indexp, 0);
}

TEST_F(MoveTest, TwoPointsAreTravelledBackAndForth) {
  const std::vector<engine::Vec3> points{{0, 0, 0}, {1, 0, 0}};
  Move& move = mover(points, {{0, 0, 0}, {0, 0, 90}});
  const float reach = 0.1f;  // the square root of the default accuracy
  ASSERT_FLOAT_EQ(move.accuracy, reach * reach);

  std::vector<int> targets;
  int target = -1;
  for (int frame = 0; frame < 3000; ++frame) {
    h.app->runFrames(1);
    ASSERT_GE(object.position().x, 0.0f);
    ASSERT_LE(object.position().x, 1.0f);
    ASSERT_EQ(object.position().y, 0.0f);
    if (move.indexp == target)
      continue;
    // Turning back: the point just left was reached, and the rotation nearly followed it.
    const int reached = 1 - move.indexp;
    EXPECT_NEAR(move.currentPosiition.x, points[reached].x, reach) << "turn " << targets.size();
    EXPECT_EQ(move.indexo, move.indexp);
    if (reached == 1)
      EXPECT_GT(zDegrees(), 60.0f) << "turn " << targets.size();
    else
      EXPECT_LT(zDegrees(), 30.0f) << "turn " << targets.size();
    target = move.indexp;
    targets.push_back(target);
  }
  ASSERT_GE(targets.size(), 10u);
  for (std::size_t i = 0; i < targets.size(); ++i)
    EXPECT_EQ(targets[i], i % 2 == 0 ? 1 : 0) << "turn " << i;
}

TEST_F(MoveTest, IncompleteDataIsNoFault) {
  mover({}, {{0, 0, 45}}, {3, 4, 0});
  // Three points but one rotation: the loop goes on and the rotation stays that one.
  engine::SceneObject& other = engine::SceneObject::create("Other");
  Move& move = other.addComponent<Move>();
  move.points = {{0, 0, 0}, {0.2f, 0, 0}, {0.4f, 0, 0}};
  move.orients = {{0, 0, 30}};
  move.accuracy = 0.001f;

  bool visited[3] = {};
  for (int frame = 0; frame < 3000; ++frame) {
    h.app->runFrames(1);
    ASSERT_GE(move.indexp, 0);
    ASSERT_LT(move.indexp, 3);
    visited[move.indexp] = true;
  }
  EXPECT_TRUE(visited[0] && visited[1] && visited[2]);
  EXPECT_EQ(move.indexo, 0);
  EXPECT_NEAR(other.eulerAngles().z, 30, 0.5f);
  EXPECT_EQ(object.position(), (engine::Vec3{3, 4, 0})) << "no points: the object stays";
  EXPECT_NEAR(zDegrees(), 0, 1e-4) << "no points: the rotation stays too";
}

}  // namespace
}  // namespace game
