#include "PhysicsFixture.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>
#include <ostream>

namespace tumble::test {
namespace {

constexpr float kGravity = 9.81f;

struct CombineCase {
  const char* name;
  PhysicsMaterial ball;
  PhysicsMaterial floor;
  float combined;  // the bounciness the contact must use
};

/// Names the case in test listings instead of its bytes.
void PrintTo(const CombineCase& c, std::ostream* out) { *out << c.name; }

PhysicsMaterial Bouncy(float bounciness, CombineMode mode) {
  PhysicsMaterial material;
  material.bounciness = bounciness;
  material.bounceCombine = mode;
  return material;
}

// One pair per mode; in each the winning mode is the later one of the two, whichever side asks for it.
const CombineCase kCombineCases[] = {
    {"FullBounceKeepsTheHeight", Bouncy(1.0f, CombineMode::Average), Bouncy(1.0f, CombineMode::Average), 1.0f},
    {"Average", Bouncy(0.8f, CombineMode::Average), Bouncy(0.4f, CombineMode::Average), 0.6f},
    {"MinimumBeatsAverage", Bouncy(0.8f, CombineMode::Minimum), Bouncy(0.4f, CombineMode::Average), 0.4f},
    {"MultiplyBeatsMinimum", Bouncy(0.5f, CombineMode::Minimum), Bouncy(0.8f, CombineMode::Multiply), 0.4f},
    {"MaximumBeatsMultiply", Bouncy(0.3f, CombineMode::Maximum), Bouncy(0.7f, CombineMode::Multiply), 0.7f},
};

TEST(CombineMaterialValuesTest, LaterModeWinsEitherWayRound) {
  for (const CombineCase& c : kCombineCases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(CombineMaterialValues(c.ball.bounciness, c.ball.bounceCombine, c.floor.bounciness,
                                          c.floor.bounceCombine),
                    c.combined);
    EXPECT_FLOAT_EQ(CombineMaterialValues(c.floor.bounciness, c.floor.bounceCombine, c.ball.bounciness,
                                          c.ball.bounceCombine),
                    c.combined);
  }
}

class BounceTest : public PhysicsFixture, public ::testing::WithParamInterface<CombineCase> {};

TEST_P(BounceTest, ReboundApexIsBouncinessSquaredTimesDropHeight) {
  // A drop of 2 m hits at √(2 g h) ≈ 6.3 m/s, far above Bullet's restitution threshold, and each apex
  // stays far above the contact slop; so the rebound keeps e of the speed and rises e² h. Tolerance: 2 %
  // of the drop, for the step of gravity around the impact; the nearest wrong combination is 0.18 m off.
  constexpr float kRadius = 0.5f;
  constexpr float kDrop = 2.0f;
  const CombineCase& c = GetParam();
  MakeFloor().SetMaterial(c.floor);
  RigidBody& ball = MakeBall({0.0f, kRadius + kDrop, 0.0f}, kRadius);
  ball.Object().GetComponent<SphereCollider>()->SetMaterial(c.ball);

  bool bounced = false;
  float apex = 0.0f;
  for (int i = 0; i < 240; ++i) {
    Step();
    const float vy = ball.Velocity().y;
    if (!bounced && vy > 0.0f) bounced = true;
    if (bounced) {
      apex = std::max(apex, ball.Object().Position().y - kRadius);
      if (vy < 0.0f) break;
    }
  }
  ASSERT_TRUE(bounced);
  EXPECT_NEAR(apex, c.combined * c.combined * kDrop, 0.02f * kDrop);
}

INSTANTIATE_TEST_SUITE_P(CombineModes, BounceTest, ::testing::ValuesIn(kCombineCases),
                         [](const ::testing::TestParamInfo<CombineCase>& named) { return std::string(named.param.name); });

TEST_F(PhysicsFixture, NoBouncinessMeansNoRebound) {
  MakeFloor();
  RigidBody& ball = MakeBall({0.0f, 2.5f, 0.0f});
  float highestAfterImpact = 0.0f;
  bool landed = false;
  for (int i = 0; i < 120; ++i) {
    Step();
    const float y = ball.Object().Position().y - 0.5f;
    if (y < 0.05f) landed = true;
    if (landed) highestAfterImpact = std::max(highestAfterImpact, y);
  }
  ASSERT_TRUE(landed);
  EXPECT_LT(highestAfterImpact, 0.05f);
}

struct FrictionCase {
  const char* name;
  float crateFriction;
  float floorFriction;
  float combined;  // Average of the two
};

/// Names the case in test listings instead of its bytes.
void PrintTo(const FrictionCase& c, std::ostream* out) { *out << c.name; }

class FrictionTest : public PhysicsFixture, public ::testing::WithParamInterface<FrictionCase> {};

TEST_P(FrictionTest, SlidingCrateStopsAfterSpeedSquaredOverTwiceMuG) {
  // Kinetic friction decelerates at μ g, so a crate launched at v stops after v² / (2 μ g). A 1 m cube
  // with μ < 1 slides rather than tips. Tolerance 6 % of the distance.
  constexpr float kSpeed = 4.0f;
  const FrictionCase& c = GetParam();
  PhysicsMaterial floorMaterial;
  floorMaterial.friction = c.floorFriction;
  MakeFloor().SetMaterial(floorMaterial);
  RigidBody& crate = MakeCrate({0.0f, 0.5f, 0.0f});
  PhysicsMaterial crateMaterial;
  crateMaterial.friction = c.crateFriction;
  crate.Object().GetComponent<BoxCollider>()->SetMaterial(crateMaterial);
  Step(10);  // settle on the floor
  const float start = crate.Object().Position().x;
  crate.SetVelocity({kSpeed, 0.0f, 0.0f});
  Step(180);
  const float expected = kSpeed * kSpeed / (2.0f * c.combined * kGravity);
  EXPECT_NEAR(crate.Object().Position().x - start, expected, 0.06f * expected);
  EXPECT_NEAR(crate.Velocity().x, 0.0f, 0.01f);
  EXPECT_NEAR(crate.Object().Position().y, 0.5f, 0.02f) << "the crate tipped or sank";
}

INSTANTIATE_TEST_SUITE_P(Coefficients, FrictionTest,
                         ::testing::Values(FrictionCase{"Rough", 0.8f, 0.8f, 0.8f},
                                           FrictionCase{"Mixed", 0.2f, 0.6f, 0.4f},
                                           FrictionCase{"Slippery", 0.2f, 0.2f, 0.2f}),
                         [](const ::testing::TestParamInfo<FrictionCase>& named) { return std::string(named.param.name); });

TEST_F(PhysicsFixture, FrictionlessCrateKeepsSliding) {
  PhysicsMaterial ice;
  ice.friction = 0.0f;
  ice.frictionCombine = CombineMode::Minimum;
  MakeFloor();
  RigidBody& crate = MakeCrate({0.0f, 0.5f, 0.0f});
  crate.Object().GetComponent<BoxCollider>()->SetMaterial(ice);
  Step(10);
  const float start = crate.Object().Position().x;
  crate.SetVelocity({3.0f, 0.0f, 0.0f});
  Step(120);  // two seconds
  EXPECT_NEAR(crate.Velocity().x, 3.0f, 0.03f);
  EXPECT_NEAR(crate.Object().Position().x - start, 6.0f, 0.06f);
}

}  // namespace
}  // namespace tumble::test
