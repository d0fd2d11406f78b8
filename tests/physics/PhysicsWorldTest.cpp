#include "PhysicsFixture.h"

namespace tumble::test {
namespace {

TEST_F(PhysicsFixture, ABallFallsWithGravityAndRestsOnTheFloor) {
  MakeFloor();
  RigidBody& ball = MakeBall({0.0f, 5.0f, 0.0f});
  Step(30);  // half a second of free fall: y = 5 − g t² / 2 ≈ 3.77
  EXPECT_NEAR(ball.Object().Position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(ball.Velocity().y, -9.81f * 0.5f, 0.1f);
  Step(240);
  EXPECT_NEAR(ball.Object().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(ball.Velocity()), 0.0f, 0.05f);
}

}  // namespace
}  // namespace tumble::test
