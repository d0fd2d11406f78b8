/*
 * Builds a humanoid skeleton under a model object and checks the names, parents and positions of
 * its bones, once for the default proportions and once for a taller set. The expected heights and
 * lengths come from the same HumanoidProportions value that the builder was given, so a case needs
 * no expected numbers of its own. A separate test bounds the height and head size of the defaults.
 */
#include "content/characters/HumanoidSkeleton.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <ostream>

namespace tumble::test {
namespace {

struct ProportionCase {
  const char* name;
  HumanoidProportions proportions;
};

/// Names the case in test listings instead of its bytes.
void PrintTo(const ProportionCase& c, std::ostream* out) { *out << c.name; }

HumanoidProportions Tall() {
  HumanoidProportions p;
  p.spineLength = 0.5f;
  p.upperLegLength = 0.4f;
  p.lowerLegLength = 0.42f;
  p.headRadius = 0.16f;
  return p;
}

class HumanoidSkeletonTest : public ::testing::TestWithParam<ProportionCase> {
protected:
  Engine engine;
};

TEST_P(HumanoidSkeletonTest, BonesFormTheDocumentedHierarchyStandingOnTheFloor) {
  const HumanoidProportions& p = GetParam().proportions;
  SceneObject& model = engine.GetScene().CreateObject("Model");
  // The offset in x makes the left and right checks compare against the model instead of zero,
  // while y stays 0 so that world heights equal heights above the floor.
  model.SetPosition({3.0f, 0.0f, -2.0f});
  SceneObject& pelvis = BuildHumanoidSkeleton(model, p);
  EXPECT_EQ(&pelvis, model.FindChild("Pelvis"));
  ASSERT_EQ(model.ChildCount(), 1u);

  struct Expected {
    std::string_view path;
    const char* parent;
  };
  const Expected bones[] = {
      {humanoid_bones::kPelvis, "Model"},          {humanoid_bones::kSpine, "Pelvis"},
      {humanoid_bones::kHead, "Spine"},            {humanoid_bones::kUpperArmL, "Spine"},
      {humanoid_bones::kLowerArmL, "UpperArm.L"},  {humanoid_bones::kUpperArmR, "Spine"},
      {humanoid_bones::kLowerArmR, "UpperArm.R"},  {humanoid_bones::kUpperLegL, "Pelvis"},
      {humanoid_bones::kLowerLegL, "UpperLeg.L"},  {humanoid_bones::kUpperLegR, "Pelvis"},
      {humanoid_bones::kLowerLegR, "UpperLeg.R"},
  };
  // Ties the table to kAll: a bone added there without a row here stops the test.
  ASSERT_EQ(std::size(bones), std::size(humanoid_bones::kAll));
  const float headY = model.FindChild(humanoid_bones::kHead)->Position().y;
  for (const Expected& bone : bones) {
    SCOPED_TRACE(std::string(bone.path));
    const SceneObject* found = model.FindChild(bone.path);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Parent()->Name(), bone.parent);
    // The head would fail a strict comparison with its own height, so it is left out.
    if (bone.path != humanoid_bones::kHead) {
      EXPECT_LT(found->Position().y, headY);
    }
    if (found->Name().ends_with(".L")) {
      EXPECT_LT(found->Position().x, model.Position().x);
    }
    if (found->Name().ends_with(".R")) {
      EXPECT_GT(found->Position().x, model.Position().x);
    }
  }

  EXPECT_NEAR(pelvis.Position().y, p.PelvisHeight(), 1e-5f);
  // The head bone sits at the bottom of the head, hence a whole diameter up to the top and not one
  // radius.
  EXPECT_NEAR(headY + 2.0f * p.headRadius, p.Height(), 1e-5f);
  for (std::string_view lowerLeg : {humanoid_bones::kLowerLegL, humanoid_bones::kLowerLegR}) {
    // The lower leg's origin is the knee, so the sole lies lowerLegLength down its local y axis.
    const glm::vec3 sole = model.FindChild(lowerLeg)->TransformPoint({0.0f, -p.lowerLegLength, 0.0f});
    EXPECT_NEAR(sole.y, 0.0f, 1e-5f) << lowerLeg;
  }
  // Arms hang straight down from the shoulders.
  const glm::vec3 shoulder = model.FindChild(humanoid_bones::kUpperArmR)->Position();
  const glm::vec3 hand = model.FindChild(humanoid_bones::kLowerArmR)->TransformPoint({0.0f, -p.lowerArmLength, 0.0f});
  EXPECT_NEAR(hand.x, shoulder.x, 1e-5f);
  EXPECT_NEAR(shoulder.y - hand.y, p.upperArmLength + p.lowerArmLength, 1e-5f);
}

// The lambda's result becomes part of the test name, so case names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Proportions, HumanoidSkeletonTest,
                         ::testing::Values(ProportionCase{"Toy", HumanoidProportions{}}, ProportionCase{"Tall", Tall()}),
                         [](const ::testing::TestParamInfo<ProportionCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(HumanoidProportionsTest, DefaultsAreAToyWithABigHead) {
  const HumanoidProportions p;
  EXPECT_GE(p.Height(), 1.2f);
  EXPECT_LE(p.Height(), 1.8f);
  // Big round head: its diameter is well over a quarter of the leg.
  EXPECT_GT(2.0f * p.headRadius, 0.25f * p.Height());
}

}  // namespace
}  // namespace tumble::test
