// A camera rig framing a group: the middle of their box, backed off as far as their spread needs and no
// farther than its limit.

#include "game/movers/SpreadFraming.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

struct FramingCase {
  std::string name;
  std::vector<glm::vec3> points;
  glm::vec3 centre{0.0f};
  float extra = 0.0f;
};

void PrintTo(const FramingCase& c, std::ostream* out) { *out << c.name; }

class FrameSpreadCases : public ::testing::TestWithParam<FramingCase> {};

// 2 m of margin; a metre of distance shows 0.6 m of half width and 0.35 m of half depth; beyond the camera's
// own 14 m, at most 20 m more.
const FramingLimits kLimits{};

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameSpreadCases,
    ::testing::Values(FramingCase{"NoOneLeavesNothing", {}, {0.0f, 0.0f, 0.0f}, 0.0f},
                      FramingCase{"OneIsFramedAtItsPlace", {{3.0f, 1.0f, -2.0f}}, {3.0f, 1.0f, -2.0f}, 0.0f},
                      FramingCase{"CloseTogetherNeedNoBackingOff", {{-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}},
                                  {0.0f, 0.0f, 0.0f}, 0.0f},
                      // 10 m either side: (10 + 2) / 0.6 − 14 = 6 m back.
                      FramingCase{"ApartSidewaysBacksOffByTheWidth", {{-10.0f, 0.0f, 4.0f}, {10.0f, 0.0f, 4.0f}},
                                  {0.0f, 0.0f, 4.0f}, 6.0f},
                      // 5 m either way in depth: (5 + 2) / 0.35 − 14 = 6 m back, as for twice that sideways.
                      FramingCase{"DepthNeedsMoreThanWidthAroundTheMiddleOfTheBox",
                                  {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 10.0f}},
                                  {0.5f, 0.0f, 5.0f}, 6.0f},
                      FramingCase{"FarApartStopsAtTheLimit", {{-30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}},
                                  {0.0f, 0.0f, 0.0f}, 20.0f}),
    [](const auto& test) { return test.param.name; });

TEST_P(FrameSpreadCases, FramesAsTheTableSays) {
  const FramingCase& c = GetParam();
  const Framing framing = FrameSpread(c.points, kLimits);
  EXPECT_NEAR(framing.centre.x, c.centre.x, 1e-5f);
  EXPECT_NEAR(framing.centre.y, c.centre.y, 1e-5f);
  EXPECT_NEAR(framing.centre.z, c.centre.z, 1e-5f);
  EXPECT_NEAR(framing.extraDistance, c.extra, 1e-4f);
}

}  // namespace
}  // namespace tumble::test
