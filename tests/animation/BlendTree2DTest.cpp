/*
 * Places five clips on a plane, one at the centre and one a unit away in each direction, and
 * compares the weights the tree gives at sample points with ones worked out by hand.
 */
#include "animation/BlendTree2D.h"

#include "animation/AnimationClip.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace tumble::test {
namespace {

struct WeightCase {
  const char* name;
  glm::vec2 value;
  std::array<float, 5> expected;  // idle, forward, back, right, left
};

TEST(BlendTree2DTest, GradientBandWeightsAsWorkedOutByHand) {
  BlendTree2D tree("Right", "Forward");
  tree.Add({0.0f, 0.0f}, std::make_shared<AnimationClip>("Idle", 1.0f, true))
      .Add({0.0f, 1.0f}, std::make_shared<AnimationClip>("Forward", 1.0f, true))
      .Add({0.0f, -1.0f}, std::make_shared<AnimationClip>("Back", 1.0f, true))
      .Add({1.0f, 0.0f}, std::make_shared<AnimationClip>("Right", 1.0f, true))
      .Add({-1.0f, 0.0f}, std::make_shared<AnimationClip>("Left", 1.0f, true));
  const float third = 1.0f / 3.0f;
  // A clip's raw weight is the smallest, over the other points, of 1 minus how far the sample has
  // gone towards that point, cut off at 0; the raw weights are then divided by their sum. At (0.5,
  // 0.5) idle, forward and right get 0.5 each and the others 0, and 0.5 / 1.5 is a third.
  const WeightCase cases[] = {
      {"on the centre", {0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
      {"on a point", {-1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 1.0f}},
      {"half-way to forward", {0.0f, 0.5f}, {0.5f, 0.5f, 0.0f, 0.0f, 0.0f}},
      {"between forward and right", {1.0f, 1.0f}, {0.0f, 0.5f, 0.0f, 0.5f, 0.0f}},
      {"inside a triangle", {0.5f, 0.5f}, {third, third, 0.0f, third, 0.0f}},
      {"beyond forward", {0.0f, 2.0f}, {0.0f, 1.0f, 0.0f, 0.0f, 0.0f}},
  };
  for (const WeightCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<float, 5> weights{};
    tree.Weights(c.value, weights);
    float sum = 0.0f;
    for (std::size_t i = 0; i < weights.size(); ++i) {
      EXPECT_NEAR(weights[i], c.expected[i], 1e-5f) << i;
      sum += weights[i];
    }
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace tumble::test
