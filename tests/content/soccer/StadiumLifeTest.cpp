/*
 * Builds the stadium's surroundings alone in an empty scene and runs them for a simulated minute
 * per random seed. Every frame it checks that the cart and the whole file of chicks are off the
 * pitch, and counts the corners they pass; at the end it checks that both kept moving and that the
 * file did not stretch out.
 */
#include "content/soccer/SoccerPitch.h"
#include "content/soccer/StadiumLife.h"

#include "content/movers/LoopWalker.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "game/movers/FormationKeeper.h"
#include "game/movers/Movement.h"
#include "game/movers/WaypointsFollower.h"
#include "physics/PhysicsWorld.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

// Outside the walls: beyond the pitch's edge on x or on z.
bool OffThePitch(const glm::vec3& at) {
  // Being beyond one edge is enough: a point at x = 0 behind a goal line counts as off. The extra
  // 0.6 keeps things that merely touch the edge from passing, and height is ignored.
  return std::abs(at.x) > 0.5f * kSoccerPitchSize.x + 0.6f || std::abs(at.z) > 0.5f * kSoccerPitchSize.y + 0.6f;
}

class StadiumLifeTest : public ::testing::TestWithParam<std::uint32_t> {};

// The cart's speed cap wanders with the game's random draws: a few seeds give it different minutes.
TEST_P(StadiumLifeTest, TheCartLapsItsTrackAndTheChicksWalkTheirLoopWithoutEverEnteringThePitch) {
  // The seed is fixed per case, so a run that fails can be repeated with the same draws.
  Engine engine(EngineOptions{.seed = GetParam()});
  PhysicsWorld world{engine};
  BuildStadiumLife(engine.GetScene());
  engine.RunFrame(1.0f / 60.0f);
  const auto* cart = engine.GetScene().FindComponent<WaypointsFollower>();
  const auto* file = engine.GetScene().FindComponent<FormationKeeper>();
  ASSERT_NE(cart, nullptr);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->Members().size(), 6u);
  int cartCorners = 0;
  int henCorners = 0;
  int lastCart = cart->currIndex;
  glm::vec3 henGoal = file->GetLead()->Movement()->Destination();
  for (int frame = 0; frame < 60 * 60; ++frame) {
    engine.RunFrame(1.0f / 60.0f);
    if (cart->currIndex != lastCart) ++cartCorners;
    lastCart = cart->currIndex;
    const glm::vec3 goal = file->GetLead()->Movement()->Destination();
    // The hen's progress is read from her destination: a frame in which it differs from the one
    // before counts as a corner.
    if (goal != henGoal) ++henCorners;
    henGoal = goal;
    ASSERT_TRUE(OffThePitch(cart->Object().Position())) << "cart at frame " << frame;
    for (const FormationMember& chick : file->Members()) {
      ASSERT_TRUE(OffThePitch(chick.Movement()->Object().Position())) << "chick at frame " << frame;
    }
  }
  EXPECT_GE(cartCorners, 4) << "a whole lap in a minute";
  EXPECT_GE(henCorners, 4) << "the hen goes on at each corner it reaches";
  const glm::vec3 tail = file->Members().back().Movement()->Object().Position();
  const glm::vec3 hen = file->GetLead()->Movement()->Object().Position();
  // Measured in a straight line and scaled by the formation's own gap, so changing the gap does
  // not call for a new limit here.
  EXPECT_LT(glm::distance(tail, hen), 6.0f * file->Gap()) << "the file keeps together";
}

INSTANTIATE_TEST_SUITE_P(Seeds, StadiumLifeTest, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& seed) { return "seed" + std::to_string(seed.param); });

}  // namespace
}  // namespace tumble::test
