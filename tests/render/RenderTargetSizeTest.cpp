#include "render/RenderTargetSize.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ostream>

namespace tumble {
namespace {

struct SizeCase {
  const char* name;
  glm::ivec2 output;
  RenderTargetLimits limits;
  bool shrinks;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

constexpr std::size_t kHighBytes = 56;  // 4 samples of half-float colour and depth, and the resolve
constexpr std::size_t kLowBytes = 8;
constexpr std::size_t kMiB = std::size_t{1} << 20;

class RenderTargetSizeTest : public ::testing::TestWithParam<SizeCase> {};

// Within its limits the scene is drawn at the output's size; past them, at the largest size of the
// output's shape that fits them, and never lower than needed.
TEST_P(RenderTargetSizeTest, FitsTheLimitsKeepingTheShape) {
  const SizeCase& c = GetParam();
  const glm::ivec2 size = ChooseRenderTargetSize(c.output, c.limits);
  ASSERT_GE(size.x, 1);
  ASSERT_GE(size.y, 1);
  const glm::ivec2 output = glm::max(c.output, glm::ivec2(1));
  if (!c.shrinks) {
    EXPECT_EQ(size, output);
    return;
  }
  EXPECT_LT(size.x * std::size_t{1} * size.y, output.x * std::size_t{1} * output.y);
  if (c.limits.maxSide > 0) {
    EXPECT_LE(std::max(size.x, size.y), c.limits.maxSide);
  }
  const auto bytes = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * c.limits.bytesPerPixel;
  EXPECT_LE(bytes, c.limits.budgetBytes);
  // The shape holds to a pixel on the shorter side.
  const double aspect = static_cast<double>(output.x) / output.y;
  EXPECT_NEAR(size.x, size.y * aspect, std::max(1.0, aspect) + 1e-9);
  // Tight: a pixel more on each side would break a limit.
  const glm::ivec2 larger = size + glm::ivec2(1);
  const bool sideFull = c.limits.maxSide > 0 && std::max(larger.x, larger.y) > c.limits.maxSide;
  const bool budgetFull = c.limits.bytesPerPixel > 0 && static_cast<std::size_t>(larger.x) *
                                                                static_cast<std::size_t>(larger.y) *
                                                                c.limits.bytesPerPixel >
                                                            c.limits.budgetBytes;
  EXPECT_TRUE(sideFull || budgetFull) << size.x << "x" << size.y;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, RenderTargetSizeTest,
    ::testing::Values(
        SizeCase{"1280x720 high", {1280, 720}, {16384, kHighBytes}, false},
        SizeCase{"4K high fits the budget", {3840, 2160}, {16384, kHighBytes}, false},
        SizeCase{"7000x7000 low fits", {7000, 7000}, {16384, kLowBytes}, false},
        SizeCase{"7000x7000 high is over the budget", {7000, 7000}, {16384, kHighBytes}, true},
        SizeCase{"past the GL side limit", {20000, 1000}, {16384, kLowBytes}, true},
        SizeCase{"past both, wide", {30000, 9000}, {16384, kHighBytes}, true},
        SizeCase{"tall window over the budget", {900, 20000}, {16384, kHighBytes, 64 * kMiB}, true},
        SizeCase{"a tiny budget", {1920, 1080}, {16384, kHighBytes, 1000}, true},
        SizeCase{"no limits known", {7000, 7000}, {0, 0}, false},
        SizeCase{"an empty output", {0, 0}, {16384, kHighBytes}, false},
        SizeCase{"one pixel over the side", {8193, 8193}, {8192, 0}, true}));

}  // namespace
}  // namespace tumble
