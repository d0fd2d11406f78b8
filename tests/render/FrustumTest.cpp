#include "render/Frustum.h"

#include "engine/Math.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <gtest/gtest.h>

#include <random>

namespace tumble {
namespace {

// A camera at the origin looking along +z with a 90° square lens from 1 m to 10 m: at depth z the view
// spans -z..z across and up, which makes every boundary easy to state.
Frustum Lens() {
  const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  return Frustum::FromClip(glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 10.0f) * view);
}

OrientedBox Box(const glm::vec3& centre, const glm::vec3& half, const glm::quat& turn = glm::quat(1, 0, 0, 0)) {
  return OrientedBox{.centre = centre,
                     .halfAxes = {turn * glm::vec3(half.x, 0, 0), turn * glm::vec3(0, half.y, 0),
                                  turn * glm::vec3(0, 0, half.z)}};
}

struct CullCase {
  const char* name;
  OrientedBox box;
  bool excluded;
};

void PrintTo(const CullCase& c, std::ostream* out) { *out << c.name; }

class FrustumCullTest : public ::testing::TestWithParam<CullCase> {};

TEST_P(FrustumCullTest, BoxesOutsideAPlaneAreExcludedAndTheRestKept) {
  EXPECT_EQ(Lens().Excludes(GetParam().box), GetParam().excluded);
}

INSTANTIATE_TEST_SUITE_P(
    Lens, FrustumCullTest,
    ::testing::Values(
        CullCase{"Ahead", Box({0, 0, 5}, glm::vec3(0.5f)), false},
        CullCase{"BehindTheCamera", Box({0, 0, -5}, glm::vec3(0.5f)), true},
        CullCase{"StraddlingTheNearPlane", Box({0, 0, 0.8f}, glm::vec3(0.5f)), false},
        CullCase{"BetweenTheCameraAndTheNearPlane", Box({0, 0, 0.4f}, glm::vec3(0.2f)), true},
        CullCase{"BeyondTheFarPlane", Box({0, 0, 10.6f}, glm::vec3(0.5f)), true},
        CullCase{"StraddlingTheFarPlane", Box({0, 0, 10.4f}, glm::vec3(0.5f)), false},
        // The right side is the plane x = z: a box is past it when its least x exceeds its greatest z.
        CullCase{"PastTheRightSide", Box({6.2f, 0, 5}, glm::vec3(0.5f)), true},
        CullCase{"OverTheRightSide", Box({5.8f, 0, 5}, glm::vec3(0.5f)), false},
        CullCase{"BelowTheBottom", Box({0, -6.2f, 5}, glm::vec3(0.5f)), true},
        CullCase{"AboveTheTop", Box({0, 6.2f, 5}, glm::vec3(0.5f)), true},
        // A long beam off to the right reaches in along its length (to x = 3 at z = 4), not when upright.
        CullCase{"LongBeamReachingIn", Box({5.5f, 0, 4}, {2.5f, 0.1f, 0.1f}), false},
        CullCase{"LongBeamStoodUp", Box({5.5f, 0, 4}, {2.5f, 0.1f, 0.1f}, Euler(0.0f, 0.0f, 90.0f)), true},
        CullCase{"HugeBoxAroundTheCamera", Box({0, 0, 0}, glm::vec3(50.0f)), false}),
    [](const ::testing::TestParamInfo<CullCase>& testInfo) { return std::string(testInfo.param.name); });

// Whatever is seen is kept: random boxes around the view, each with a grid of points in it; when a point
// is inside the volume, the box must not be excluded.
TEST(Frustum, NeverExcludesABoxWithAPointInside) {
  const glm::mat4 view = glm::lookAtLH(glm::vec3(1.0f, 6.0f, -4.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::mat4 viewProjection = glm::perspectiveLH_NO(glm::radians(40.0f), 16.0f / 9.0f, 0.1f, 30.0f) * view;
  const Frustum frustum = Frustum::FromClip(viewProjection);
  const auto inside = [&](const glm::vec3& p) {
    const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
    return std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w && std::abs(clip.z) <= clip.w;
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-20.0f, 20.0f);
  std::uniform_real_distribution<float> size(0.05f, 3.0f);
  std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
  int seen = 0;
  int excluded = 0;
  for (int i = 0; i < 3000; ++i) {
    const OrientedBox box = Box({place(random), place(random) * 0.5f, place(random)},
                                {size(random), size(random), size(random)},
                                Euler(angle(random), angle(random), angle(random)));
    bool anyInside = false;
    for (float a = -1.0f; a <= 1.0f && !anyInside; a += 0.5f) {
      for (float b = -1.0f; b <= 1.0f && !anyInside; b += 0.5f) {
        for (float c = -1.0f; c <= 1.0f && !anyInside; c += 0.5f) {
          anyInside = inside(box.centre + a * box.halfAxes[0] + b * box.halfAxes[1] + c * box.halfAxes[2]);
        }
      }
    }
    const bool dropped = frustum.Excludes(box);
    if (anyInside) {
      ++seen;
      EXPECT_FALSE(dropped) << "box " << i << " at " << box.centre.x << "," << box.centre.y << "," << box.centre.z;
    }
    excluded += dropped;
  }
  // The draw covers both sides of the question.
  EXPECT_GT(seen, 300);
  EXPECT_GT(excluded, 300);
}

// The sun straight down, reaching 20 m: a box above the top of the view, or behind the camera, and what
// its shadow can reach.
TEST(Frustum, ASweptBoxCountsWhereverItsPathEntersTheVolume) {
  const Frustum lens = Lens();
  const glm::vec3 down(0.0f, -20.0f, 0.0f);
  const OrientedBox above = Box({0, 8, 5}, glm::vec3(0.5f));  // the top is at y = 5 there
  EXPECT_TRUE(lens.Excludes(above));
  EXPECT_FALSE(lens.ExcludesSwept(above, down));
  EXPECT_TRUE(lens.ExcludesSwept(above, -down)) << "lit from below, its shadow goes up and away";
  EXPECT_TRUE(lens.ExcludesSwept(above, glm::vec3(0.0f, -1.0f, 0.0f))) << "a 1 m reach stops short of the top";
  EXPECT_TRUE(lens.ExcludesSwept(Box({0, 8, -5}, glm::vec3(0.5f)), down)) << "behind the camera it stays behind";
}

// Receivers are a floor slab under the view; the sun falls at 45° toward +x.
TEST(Frustum, ShadowsCountOnlyWhereThePathMeetsTheReceivers) {
  const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f, 10.0f, -10.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  const Frustum frustum =
      Frustum::FromClip(glm::perspectiveLH_NO(glm::radians(40.0f), 16.0f / 9.0f, 0.1f, 30.0f) * view);
  AxisBox floor;
  floor.Add(Box({0.0f, -0.5f, 0.0f}, {15.0f, 0.5f, 15.0f}));
  const glm::vec3 sun = glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f)) * 60.0f;
  struct Case {
    const char* name;
    glm::vec3 centre;
    bool excluded;
    bool excludedByThePathAlone;
  };
  const Case cases[] = {
      {"on the floor in the middle of the view", {0.0f, 0.5f, 0.0f}, false, false},
      // Its path meets the floor 3 m on, at x = 0.
      {"high up to the left, its shadow in the middle", {-3.0f, 3.0f, 0.0f}, false, false},
      {"right of the view, its shadow further right", {12.0f, 1.0f, 0.0f}, true, true},
      // Its path crosses the view's volume, but only under the floor, which hides it.
      {"left of the view, its shadow landing left of it too", {-14.0f, 0.3f, 0.0f}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OrientedBox caster = Box(c.centre, glm::vec3(0.2f));
    EXPECT_EQ(frustum.ExcludesShadow(caster, sun, floor), c.excluded);
    EXPECT_EQ(frustum.ExcludesSwept(caster, sun), c.excludedByThePathAlone);
  }
  EXPECT_TRUE(frustum.ExcludesShadow(Box({0.0f, 0.5f, 0.0f}, glm::vec3(0.2f)), sun, AxisBox{})) << "nothing receives";
}

}  // namespace
}  // namespace tumble
