/*
 * Tests the muscle descriptions that turn the humanoid's skeleton into a ragdoll. They are checked
 * as plain data against the bone list and the proportions, then at double size for the scaling of
 * mass and strength, and last bound to a real model, once complete and once with bones missing.
 * The muscles follow the order of the bone list, and the fixed indices in the tests rely on that.
 */
#include "content/characters/HumanoidMuscles.h"

#include "content/characters/HumanoidSkeleton.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace tumble::test {
namespace {

float TotalMass(const std::vector<MuscleDescription>& muscles) {
  float mass = 0.0f;
  for (const MuscleDescription& m : muscles) mass += m.mass;
  return mass;
}

TEST(HumanoidMusclesTest, FollowTheSkeletonWithTheRagdollsLimits) {
  const HumanoidProportions p;
  const auto muscles = HumanoidMuscles(p);
  ASSERT_EQ(muscles.size(), std::size(humanoid_bones::kAll));
  EXPECT_TRUE(muscles[0].parent.empty());
  EXPECT_EQ(muscles[0].name, "Pelvis");
  for (std::size_t i = 1; i < muscles.size(); ++i) {
    const std::string path(humanoid_bones::kAll[i]);
    SCOPED_TRACE(path);
    // The last part of the bone's path is the muscle's name and the part before it the parent's.
    // For a parent path without a slash, rfind gives npos, adding 1 wraps to 0, and the whole text
    // is compared.
    EXPECT_EQ(path.substr(path.rfind('/') + 1), muscles[i].name);
    const std::string parentPath = path.substr(0, path.rfind('/'));
    EXPECT_EQ(parentPath.substr(parentPath.rfind('/') + 1), muscles[i].parent);
    EXPECT_GT(muscles[i].strength, 0.0f);
  }
  EXPECT_GE(TotalMass(muscles), 60.0f);
  EXPECT_LE(TotalMass(muscles), 70.0f);
  EXPECT_EQ(muscles[2].shape.kind, ColliderShape::Kind::Sphere);
  EXPECT_FLOAT_EQ(muscles[2].shape.radius, p.headRadius);

  const struct {
    std::size_t index;
    float low, high, twist, swing;
    bool hinge;
  } limits[] = {{1, -30.0f, 60.0f, 30.0f, 25.0f, false},     // spine
                {7, -120.0f, 30.0f, 35.0f, 45.0f, false},    // hip: flexion, twist, abduction
                {8, -2.0f, 150.0f, 0.0f, 0.0f, true},        // knee
                {4, -150.0f, 2.0f, 0.0f, 0.0f, true}};       // elbow
  for (const auto& l : limits) {
    const MuscleDescription& m = muscles[l.index];
    SCOPED_TRACE(m.name);
    EXPECT_EQ(m.flexLow, l.low);
    EXPECT_EQ(m.flexHigh, l.high);
    EXPECT_EQ(m.hinge, l.hinge);
    // A hinge bends about one axis, so its twist and swing columns in the table are zero and are
    // not compared.
    if (!l.hinge) {
      EXPECT_EQ(m.twistLimit, l.twist);
      EXPECT_EQ(m.swingLimit, l.swing);
    }
  }
  // The shins end at the soles: standing, their capsules touch the floor.
  const float knee = p.PelvisHeight() - p.hipDrop - p.upperLegLength;
  // The capsule's centre is given relative to the knee. Knee height plus that offset, less half
  // the capsule's height, is its lower end, which must lie at y = 0.
  EXPECT_NEAR(knee + muscles[8].center.y - 0.5f * muscles[8].shape.height, 0.0f, 1e-5f);
}

TEST(HumanoidMusclesTest, MassGrowsWithTheCubeOfTheSizeAndStrengthWithTheFifthPower) {
  const auto base = HumanoidMuscles(HumanoidProportions{});
  const auto large = HumanoidMuscles(HumanoidProportions{}.Scaled(2.0f));
  // At twice the size the mass must be 2 cubed, 8 times as large, and the strength 2 to the fifth,
  // 32 times.
  EXPECT_NEAR(TotalMass(large), 8.0f * TotalMass(base), 1e-3f);
  EXPECT_NEAR(large[7].strength, 32.0f * base[7].strength, 1e-2f);
  EXPECT_FLOAT_EQ(large[8].center.y, 2.0f * base[8].center.y);
}

TEST(HumanoidMusclesTest, BindFindsEveryBoneAndReportsAMissingOne) {
  Engine engine;
  SceneObject& model = engine.GetScene().CreateObject("Model");
  BuildHumanoidSkeleton(model, HumanoidProportions{});
  auto muscles = HumanoidMuscles(HumanoidProportions{});
  ASSERT_TRUE(BindHumanoidMuscles(muscles, model));
  EXPECT_EQ(muscles[10].target, model.FindChild(humanoid_bones::kLowerLegR));

  SceneObject& bare = engine.GetScene().CreateObject("Bare");
  engine.GetScene().CreateObject("Pelvis", &bare);
  // The muscles still hold targets from the first model. A failed bind must replace these as well:
  // the pelvis gets the new bone and the missing spine becomes null instead of keeping the old
  // one.
  EXPECT_FALSE(BindHumanoidMuscles(muscles, bare));
  EXPECT_EQ(muscles[0].target, bare.FindChild("Pelvis"));
  EXPECT_EQ(muscles[1].target, nullptr);
}

}  // namespace
}  // namespace tumble::test
