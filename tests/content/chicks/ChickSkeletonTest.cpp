/*
 * Builds a chick skeleton under a model, for the default proportions and for a set with a larger
 * head, and checks the hierarchy and the rest position of its bones. Parents are compared by name
 * and positions in the model's own frame. The expected places are computed from the proportions
 * passed to the builder, so both cases run through the same assertions.
 */
#include "content/chicks/ChickSkeleton.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <string>
#include <ostream>

namespace tumble::test {
namespace {

struct ProportionCase {
  const char* name;
  ChickProportions proportions;
};

/// Names the case in test listings instead of its bytes.
void PrintTo(const ProportionCase& c, std::ostream* out) { *out << c.name; }

// Changes head, feet and leg height together and leaves the other fields at their defaults, so a
// builder that ignored one of these values would fail in this case.
ChickProportions BigHeaded() {
  ChickProportions p;
  p.headRadius = 0.14f;
  p.headRise = 0.2f;
  p.headForward = 0.05f;
  p.footSpacing = 0.15f;
  p.legHeight = 0.05f;
  return p;
}

class ChickSkeletonTest : public ::testing::TestWithParam<ProportionCase> {
protected:
  Engine engine;
};

TEST_P(ChickSkeletonTest, BonesFormTheDocumentedHierarchyWhereThePrimitivesGo) {
  const ChickProportions& p = GetParam().proportions;
  SceneObject& model = engine.GetScene().CreateObject("Model");
  // Away from the origin and off the floor, so a bone placed in world space by mistake would not
  // pass.
  model.SetPosition({1.0f, 0.5f, -2.0f});
  SceneObject& body = BuildChickSkeleton(model, p);
  EXPECT_EQ(&body, model.FindChild(chick_bones::kBody));
  // The feet hang from the model and not from the body, so moving the body bone leaves them where
  // they are.
  EXPECT_EQ(model.ChildCount(), 3u) << "the body and the two feet";

  struct Expected {
    std::string_view path;
    const char* parent;
  };
  const Expected bones[] = {{chick_bones::kBody, "Model"},
                            {chick_bones::kHead, "Body"},
                            {chick_bones::kBeak, "Head"},
                            {chick_bones::kFootL, "Model"},
                            {chick_bones::kFootR, "Model"}};
  ASSERT_EQ(std::size(bones), std::size(chick_bones::kAll));
  for (const Expected& bone : bones) {
    SCOPED_TRACE(std::string(bone.path));
    const SceneObject* found = model.FindChild(bone.path);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Parent()->Name(), bone.parent);
  }

  // Positions in the model's frame, whose origin is the floor under the body.
  const auto at = [&model](std::string_view path) {
    return model.InverseTransformPoint(model.FindChild(path)->Position());
  };
  const glm::vec3 bodyCentre = at(chick_bones::kBody);
  const glm::vec3 headCentre = at(chick_bones::kHead);
  const glm::vec3 beak = at(chick_bones::kBeak);
  // The centre is one radius above the legs, which puts the underside of the body exactly at
  // legHeight.
  EXPECT_NEAR(glm::distance(bodyCentre, {0.0f, p.legHeight + p.bodyRadius, 0.0f}), 0.0f, 1e-5f);
  EXPECT_NEAR(headCentre.y + p.headRadius, p.Height(), 1e-5f) << "the top of the head is the chick's height";
  EXPECT_NEAR(headCentre.z, p.headForward, 1e-5f);
  // Two spheres overlap when their centres are closer than the sum of their radii.
  EXPECT_LT(glm::distance(headCentre, bodyCentre), p.bodyRadius + p.headRadius) << "the head sits on the body";
  EXPECT_NEAR(glm::distance(beak, headCentre), p.headRadius, 1e-5f) << "the beak starts on the face";
  // The beak lies on the head's surface, so more than 0.9 radius forward keeps it within about 26
  // degrees of straight ahead; the next check puts it below the middle.
  EXPECT_GT(beak.z, headCentre.z + 0.9f * p.headRadius);
  EXPECT_LT(beak.y, headCentre.y);
  // The sign gives the side: with a footSpacing of 0.15 the left foot stands at x = -0.075 and the
  // right one at 0.075.
  for (const auto& [path, side] : {std::pair{chick_bones::kFootL, -1.0f}, std::pair{chick_bones::kFootR, 1.0f}}) {
    SCOPED_TRACE(std::string(path));
    const glm::vec3 foot = at(path);
    EXPECT_NEAR(glm::distance(foot, {side * 0.5f * p.footSpacing, 0.0f, 0.0f}), 0.0f, 1e-5f) << "on the floor";
  }
}

INSTANTIATE_TEST_SUITE_P(Proportions, ChickSkeletonTest,
                         ::testing::Values(ProportionCase{"Default", ChickProportions{}},
                                           ProportionCase{"BigHeaded", BigHeaded()}),
                         [](const ::testing::TestParamInfo<ProportionCase>& testInfo) {
                           return std::string(testInfo.param.name);
                         });

}  // namespace
}  // namespace tumble::test
