/*
 * Puts three clips on a one-dimensional blend tree at thresholds 0, 1 and 3, then compares the
 * weights it gives for a row of values with ones worked out by hand.
 */
#include "animation/BlendTree1D.h"

#include "animation/AnimationClip.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace tumble::test {
namespace {

struct WeightCase {
  float value;
  std::array<float, 3> expected;  // idle, walk, run
};

TEST(BlendTree1DTest, NeighboursBlendLinearlyAndEndsClamp) {
  const auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
  const auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, true);
  const auto run = std::make_shared<AnimationClip>("Run", 1.0f, true);
  BlendTree1D tree("Forward");
  tree.Add(3.0f, run).Add(0.0f, idle).Add(1.0f, walk);  // sorted by threshold whatever the order added
  ASSERT_EQ(tree.Count(), 3u);
  ASSERT_EQ(tree.Clip(0), idle);
  ASSERT_EQ(tree.Clip(2), run);

  // Between two thresholds the share follows the distance: 2.5 lies (2.5 − 1) / (3 − 1) = 0.75 of
  // the way from walk to run. The two gaps differ in width, so a blend that ignored the spacing
  // would fail here.
  const WeightCase cases[] = {
      {-1.0f, {1.0f, 0.0f, 0.0f}}, {0.0f, {1.0f, 0.0f, 0.0f}},  {0.5f, {0.5f, 0.5f, 0.0f}},
      {1.0f, {0.0f, 1.0f, 0.0f}},  {2.0f, {0.0f, 0.5f, 0.5f}},  {2.5f, {0.0f, 0.25f, 0.75f}},
      {3.0f, {0.0f, 0.0f, 1.0f}},  {9.0f, {0.0f, 0.0f, 1.0f}},
  };
  for (const WeightCase& c : cases) {
    SCOPED_TRACE(c.value);
    std::array<float, 3> weights{};
    tree.Weights(c.value, weights);
    for (std::size_t i = 0; i < weights.size(); ++i) EXPECT_NEAR(weights[i], c.expected[i], 1e-6f) << i;
  }
}

}  // namespace
}  // namespace tumble::test
