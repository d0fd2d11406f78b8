#include "tween/Ease.h"

#include <gtest/gtest.h>

#include <string>
#include <ostream>

namespace tumble {
namespace {

struct EaseCase {
  const char* name;
  Ease ease;
  float at25;
  float at50;
};

/// Names the case in test listings instead of its bytes.
void PrintTo(const EaseCase& c, std::ostream* out) { *out << c.name; }

// Worked by hand from each curve's formula; the back overshoot constant is 1.70158 (1.70158 * 1.525 for
// in-out), elastic periods are a third (in, out) and 0.45 (in-out) of the duration.
constexpr EaseCase kCases[] = {
    {"Linear", Ease::Linear, 0.25f, 0.5f},
    {"InQuad", Ease::InQuad, 0.0625f, 0.25f},
    {"OutQuad", Ease::OutQuad, 0.4375f, 0.75f},
    {"InOutQuad", Ease::InOutQuad, 0.125f, 0.5f},
    {"InCubic", Ease::InCubic, 0.015625f, 0.125f},
    {"OutCubic", Ease::OutCubic, 0.578125f, 0.875f},
    {"InOutCubic", Ease::InOutCubic, 0.0625f, 0.5f},
    // 2.70158 t^3 - 1.70158 t^2
    {"InBack", Ease::InBack, -0.0641365625f, -0.0876975f},
    // 1 + 2.70158 (t-1)^3 + 1.70158 (t-1)^2
    {"OutBack", Ease::OutBack, 0.8174096875f, 1.0876975f},
    // (2t)^2 (3.5949095 * 2t - 2.5949095) / 2 = 0.25 * (-0.79745475) / 2; the halves meet at 0.5
    {"InOutBack", Ease::InOutBack, -0.0996818750f, 0.5f},
    // -2^(-7.5) sin(-8.25 * 2pi/3) = -2^(-7.5) * sin(pi/2); at 0.5: -2^-5 sin(pi/6)
    {"InElastic", Ease::InElastic, -0.0055242717f, -0.015625f},
    // 1 + 2^(-2.5) sin(1.75 * 2pi/3) = 1 - 2^(-2.5)/2; at 0.5: 1 + 2^-5 sin(5pi/6)
    {"OutElastic", Ease::OutElastic, 0.9116116524f, 1.015625f},
    // -2^(-5) sin(-6.125 * 2pi/4.5) / 2 = -2^(-6) sin(-13pi/18) = 2^(-6) sin(50 degrees); at 0.5:
    // 1 + sin(-pi/2) / 2
    {"InOutElastic", Ease::InOutElastic, 0.0119694444f, 0.5f},
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, HitsHandWorkedValuesAndBothEndsExactly) {
  const EaseCase& c = GetParam();
  EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
  EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
  EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.at25, 1e-5f);
  EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.at50, 1e-5f);
  // Progress outside [0, 1] is clamped, so a late frame never overshoots the end.
  EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
  EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Eases, EaseTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EaseCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tumble
