/*
 * Checks the engine's vector, rotation, smoothing and scalar helpers against values worked out by
 * hand. The usual shape is a local table of named cases and one loop: SCOPED_TRACE puts the case
 * name into a failure message, and the result is compared within a tolerance, or exactly where the
 * contract is bit-level. Tests share no mutable state, so they can run in any order. Some helpers
 * also serve as measuring tools for others: DeltaAngle compares wrapped Euler angles, and
 * Normalize checks the direction of a damped velocity. The sphere tests draw from seeded Random
 * objects, so their statistics repeat from run to run.
 */
#include "engine/Math.h"

#include "engine/Random.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace tumble {
namespace {

// Sine and cosine of 45 degrees, the components of a unit vector halfway between two axes.
constexpr float kHalfRoot2 = 0.70710678f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The basis is left-handed by convention: x is right, y is up, z is forward. The signs in the
// rotation tables below depend on this reading.
const glm::vec3 kRight(1.0f, 0.0f, 0.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

// The tolerance is absolute and applies per component, so it suits values of about unit size. A
// NaN component fails, because its difference is not within the tolerance.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation: both quaternions move every basis axis to the same place.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected, float tolerance = 1e-5f) {
  // Components are not compared directly because q and -q describe the same rotation while
  // differing in sign throughout. Checking three axes also catches an error about one axis, which
  // a single rotated vector lying on that axis would miss.
  ExpectNear(actual * kRight, expected * kRight, tolerance);
  ExpectNear(actual * kUp, expected * kUp, tolerance);
  ExpectNear(actual * kForward, expected * kForward, tolerance);
}

TEST(MathTest, NormalizeGivesUnitVectorsOrZero) {
  struct Case {
    const char* name;
    glm::vec3 value;
    glm::vec3 expected;
  };
  // The last two rows bracket the cutoff: a length of 1e-6 must collapse to zero, while 2e-5 must
  // still be stretched to full length. The cutoff therefore has to stay between those two lengths.
  // For the first row, the length is 5 and 3/5, 4/5 give 0.6 and 0.8.
  const Case cases[] = {
      {"3-4-5 triangle", {3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
      {"negative axis", {0.0f, 0.0f, -7.0f}, {0.0f, 0.0f, -1.0f}},
      {"zero", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {"below the threshold", {1e-6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {"just above the threshold", {0.0f, 2e-5f, 0.0f}, {0.0f, 1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(Normalize(c.value), c.expected);
  }
  // The two-component overload uses a 5-12-13 triangle, so the length is exactly 13. The zero
  // result further down is compared exactly, since a short vector must become a true zero and not
  // a small remainder.
  EXPECT_NEAR(Normalize(glm::vec2(-5.0f, 12.0f)).x, -5.0f / 13.0f, 1e-6f);
  EXPECT_NEAR(Normalize(glm::vec2(-5.0f, 12.0f)).y, 12.0f / 13.0f, 1e-6f);
  EXPECT_EQ(Normalize(glm::vec2(1e-6f, -1e-6f)), glm::vec2(0.0f));
}

TEST(MathTest, VectorsEqualUsesASquaredDistanceOf1eMinus10) {
  const glm::vec3 base(1.0f, 2.0f, 3.0f);
  EXPECT_TRUE(VectorsEqual(base, base));
  // An offset of 9e-6 squares to 8.1e-11, under 1e-10, and 1.1e-5 squares to 1.21e-10, over it.
  // Adding to 2.0 rounds the offset to a multiple of about 2.4e-7, so the two offsets keep a clear
  // margin from 1e-5.
  EXPECT_TRUE(VectorsEqual(base, base + glm::vec3(0.0f, 9e-6f, 0.0f)));
  EXPECT_FALSE(VectorsEqual(base, base + glm::vec3(0.0f, 1.1e-5f, 0.0f)));
  // 8e-6 on each axis is 1.92e-10 squared in total, though each axis alone would pass.
  EXPECT_FALSE(VectorsEqual(base, base + glm::vec3(8e-6f, 8e-6f, 8e-6f)));
}

TEST(MathTest, AngleIsUnsignedDegrees) {
  struct Case {
    const char* name;
    glm::vec3 from;
    glm::vec3 to;
    float expected;
  };
  // Lengths differ between the two vectors to show that they cancel out. Angle must still give 90
  // for vectors of length 1e-7, although Normalize turns even 1e-6 into zero, so Angle cannot take
  // its directions from Normalize. A zero vector has no direction and yields 0 instead of NaN.
  const Case cases[] = {
      {"same direction", {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 5.0f}, 0.0f},
      {"perpendicular", {1.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, 90.0f},
      {"opposite", {1.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}, 180.0f},
      {"diagonal", {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, 45.0f},
      {"obtuse", {0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, -1.0f}, 135.0f},
      {"zero from", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},
      {"zero to", {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f},
      {"both tiny below the threshold", {1e-8f, 0.0f, 0.0f}, {0.0f, 1e-8f, 0.0f}, 0.0f},
      {"both small above the threshold", {1e-7f, 0.0f, 0.0f}, {0.0f, 1e-7f, 0.0f}, 90.0f},
      {"large", {1e6f, 0.0f, 0.0f}, {0.0f, 0.0f, 1e6f}, 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Angle(c.from, c.to), c.expected, 1e-3f);
  }
}

TEST(MathTest, SignedAngleIsPositiveTurningFromForwardTowardRightAboutUp) {
  struct Case {
    const char* name;
    glm::vec3 to;
    glm::vec3 axis;
    float expected;
  };
  // The size is the unsigned angle and the axis supplies the sign. For the straight-back row, the
  // cross product of the two vectors is zero and gives no side, so the sign must default to plus;
  // a sign function that returns 0 there would turn 180 into 0.
  const Case cases[] = {
      {"to right", {1.0f, 0.0f, 0.0f}, kUp, 90.0f},
      {"to left", {-1.0f, 0.0f, 0.0f}, kUp, -90.0f},
      {"front right", {1.0f, 0.0f, 1.0f}, kUp, 45.0f},
      {"back right", {1.0f, 0.0f, -1.0f}, kUp, 135.0f},
      {"back left", {-1.0f, 0.0f, -1.0f}, kUp, -135.0f},
      {"straight back counts as positive", {0.0f, 0.0f, -1.0f}, kUp, 180.0f},
      {"same direction", {0.0f, 0.0f, 3.0f}, kUp, 0.0f},
      {"zero target", {0.0f, 0.0f, 0.0f}, kUp, 0.0f},
      {"axis pointing down flips the sign", {1.0f, 0.0f, 0.0f}, -kUp, -90.0f},
      {"target off the plane", {1.0f, 1.0f, 0.0f}, kUp, 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(SignedAngle(kForward, c.to, c.axis), c.expected, 1e-3f);
  }
}

TEST(MathTest, PositiveRotationsFollowTheLeftHandedConvention) {
  struct Case {
    const char* name;
    glm::vec3 angles;
    glm::vec3 input;
    glm::vec3 expected;
  };
  // One angle is nonzero per row, so these rows pin down the sign of each axis without depending
  // on the order in which the axes are combined. Angles are in degrees, given as pitch (x), yaw
  // (y), roll (z).
  const Case cases[] = {
      {"yaw turns forward to right", {0.0f, 90.0f, 0.0f}, kForward, kRight},
      {"yaw turns right to back", {0.0f, 90.0f, 0.0f}, kRight, -kForward},
      {"pitch turns forward down", {90.0f, 0.0f, 0.0f}, kForward, -kUp},
      {"pitch turns up forward", {90.0f, 0.0f, 0.0f}, kUp, kForward},
      {"roll turns right up", {0.0f, 0.0f, 90.0f}, kRight, kUp},
      {"roll turns up left", {0.0f, 0.0f, 90.0f}, kUp, -kRight},
      {"negative yaw turns forward left", {0.0f, -90.0f, 0.0f}, kForward, -kRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(Euler(c.angles) * c.input, c.expected);
  }
  // The engine's own axis-angle building block agrees.
  ExpectNear(glm::angleAxis(glm::radians(90.0f), kUp) * kForward, kRight);
}

TEST(MathTest, EulerAppliesRollThenPitchThenYaw) {
  struct Case {
    const char* name;
    float x;
    float y;
    float z;
    glm::vec3 input;
    glm::vec3 expected;
  };
  // Worked by hand one axis at a time; applying the axes in any other order lands elsewhere.
  const Case cases[] = {
      // Pitch 45 tips forward to (0, -r, r); yaw 90 then sends z to x and leaves y.
      {"pitch then yaw", 45.0f, 90.0f, 0.0f, kForward, {kHalfRoot2, -kHalfRoot2, 0.0f}},
      // Roll: right -> up; pitch: up -> forward.
      {"roll then pitch", 90.0f, 0.0f, 90.0f, kRight, kForward},
      // Roll: right -> up; yaw leaves up alone.
      {"roll then yaw", 0.0f, 90.0f, 90.0f, kRight, kUp},
      // Roll: right -> up; pitch: up -> forward; yaw: forward -> right.
      {"all three", 90.0f, 90.0f, 90.0f, kRight, kRight},
  };
  // The last row shows why order matters. In the reverse order, yaw sends right to back, pitch
  // then sends back to up, and roll sends up to left, so the result would be -kRight instead of
  // kRight. The three-float overload is used here, the vector one in the test above.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(Euler(c.x, c.y, c.z) * c.input, c.expected);
  }
}

TEST(MathTest, EulerWithZeroAnglesIsTheFullProductToTheBit) {
  // Trajectories depend on every bit of a rotation, the signs of its zeros included: an angle of 0 may skip
  // its sine and cosine only where the answer cannot change.
  const auto product = [](float x, float y, float z) {
    // The reference takes no shortcuts. In a quaternion product the rightmost factor acts first,
    // hence roll, pitch, yaw. Regrouping or reordering the factors could change rounding or the
    // sign of a zero, and this would no longer be a bit-exact yardstick.
    return glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
  };
  // Negative zeros are listed separately because the sine of -0 is -0, and that sign can travel
  // into the product. The rows include the eight sign patterns of three zeros as well as zeros
  // mixed with real angles.
  const float cases[][3] = {{0.0f, 37.5f, 0.0f},  {-0.0f, 37.5f, 0.0f},  {0.0f, -120.0f, -0.0f}, {12.0f, 0.0f, 0.0f},
                            {5.0f, -0.0f, 7.0f},  {0.0f, 0.0f, 0.0f},    {-0.0f, 0.0f, 0.0f},    {0.0f, -0.0f, 0.0f},
                            {0.0f, 0.0f, -0.0f},  {-0.0f, -0.0f, 0.0f},  {-0.0f, 0.0f, -0.0f},   {0.0f, -0.0f, -0.0f},
                            {-0.0f, -0.0f, -0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c[0] << ", " << c[1] << ", " << c[2]);
    const glm::quat fast = Euler(c[0], c[1], c[2]);
    const glm::quat full = product(c[0], c[1], c[2]);
    for (int i = 0; i < 4; ++i) {
      // Equality treats 0 and -0 as the same value, so the sign bit needs a check of its own.
      EXPECT_EQ(fast[i], full[i]);
      EXPECT_EQ(std::signbit(fast[i]), std::signbit(full[i]));
    }
  }
}

TEST(MathTest, EulerAnglesRoundTripsInto0To360) {
  struct Case {
    const char* name;
    glm::vec3 input;
    glm::vec3 expected;
  };
  // Rows outside the plain range have more than one Euler description; the expected column holds
  // the one EulerAngles must choose. For the pitch of 120 that is 180 - 120 = 60, with 180 added
  // to yaw and roll, giving 190 and 200.
  const Case cases[] = {
      {"identity", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {"small angles", {10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
      {"mixed", {45.0f, 135.0f, 300.0f}, {45.0f, 135.0f, 300.0f}},
      {"pitch up", {330.0f, 200.0f, 15.0f}, {330.0f, 200.0f, 15.0f}},
      {"steep pitch", {85.0f, 10.0f, 350.0f}, {85.0f, 10.0f, 350.0f}},
      {"steep pitch up", {275.0f, 359.0f, 180.0f}, {275.0f, 359.0f, 180.0f}},
      {"negative angles wrap", {-30.0f, -90.0f, -1.0f}, {330.0f, 270.0f, 359.0f}},
      {"beyond a turn", {370.0f, 720.0f, 400.0f}, {10.0f, 0.0f, 40.0f}},
      // Pitch past vertical is the same rotation as (180 - x, y + 180, z + 180).
      {"pitch over the top", {120.0f, 10.0f, 20.0f}, {60.0f, 190.0f, 200.0f}},
      // Looking straight down, yaw and roll share one axis: only y - z is defined.
      {"straight down", {90.0f, 30.0f, 20.0f}, {90.0f, 10.0f, 0.0f}},
      // Looking straight up, only y + z is.
      {"straight up", {270.0f, 30.0f, 20.0f}, {270.0f, 50.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec3 angles = EulerAngles(Euler(c.input));
    // The range is checked apart from the value because DeltaAngle sees 360 and 0 as equal and
    // would let a 360 through. In return it accepts 359.999 where 0 is expected, which rounding
    // can produce.
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(angles[axis], 0.0f);
      EXPECT_LT(angles[axis], 360.0f);
      EXPECT_NEAR(DeltaAngle(angles[axis], c.expected[axis]), 0.0f, 2e-3f) << "axis " << axis;
    }
    // Rebuilding a rotation from the returned angles checks them as a set, which matters most at
    // vertical pitch, where roll is folded into yaw.
    ExpectSameRotation(Euler(angles), Euler(c.input), 1e-4f);
  }
  // A hair below zero must come back as (nearly) 0, never as 360.
  const glm::vec3 nearZero = EulerAngles(Euler(0.0f, -1e-6f, 0.0f));
  // Floats just below 360 are about 3e-5 apart, so adding 360 to an angle of -1e-6 rounds to
  // exactly 360. Wrapping negatives by a plain addition would therefore break the half-open range.
  EXPECT_LT(nearZero.y, 360.0f);
  EXPECT_NEAR(DeltaAngle(nearZero.y, 0.0f), 0.0f, 1e-4f);
}

TEST(MathTest, LookRotationMapsForwardAndKeepsUpwardness) {
  struct Case {
    const char* name;
    glm::vec3 forward;
    glm::vec3 up;
    glm::vec3 expectedForward;
    glm::vec3 expectedUp;
    glm::vec3 expectedRight;
  };
  // These are components of unit vectors, not fractions: third is about 0.577, from (1, 1, 1)
  // scaled to length 1, and sixth is about 0.408.
  const float third = 1.0f / std::sqrt(3.0f);
  const float sixth = 1.0f / std::sqrt(6.0f);
  // Forward is met exactly and up only as far as it allows. Where up is zero or parallel to
  // forward, a substitute is expected: the world's up when forward is level, and kRight as the
  // right axis when forward is vertical. For straight down, cross(forward, right) = cross((0, -1,
  // 0), (1, 0, 0)) = (0, 0, 1), so up points to kForward.
  const Case cases[] = {
      {"forward", kForward, kUp, kForward, kUp, kRight},
      {"right", {5.0f, 0.0f, 0.0f}, kUp, kRight, kUp, -kForward},
      {"back", {0.0f, 0.0f, -1.0f}, kUp, -kForward, kUp, -kRight},
      // right = normalize(cross(up, f)) = (1, 0, -1)/sqrt2, up = cross(f, right) = (-1, 2, -1)/sqrt6.
      {"diagonal", {2.0f, 2.0f, 2.0f}, kUp, {third, third, third}, {-sixth, 2.0f * sixth, -sixth},
       {kHalfRoot2, 0.0f, -kHalfRoot2}},
      {"up leaning forward is projected", kForward, {0.0f, 1.0f, 1.0f}, kForward, kUp, kRight},
      {"rolled up", kForward, {1.0f, 1.0f, 0.0f}, kForward, {kHalfRoot2, kHalfRoot2, 0.0f},
       {kHalfRoot2, -kHalfRoot2, 0.0f}},
      {"long up", kForward, {0.0f, 3.0f, 0.0f}, kForward, kUp, kRight},
      {"straight down", {0.0f, -2.0f, 0.0f}, kUp, -kUp, kForward, kRight},
      {"straight up", {0.0f, 1.0f, 0.0f}, kUp, kUp, -kForward, kRight},
      {"up along back", {0.0f, 0.0f, -1.0f}, kForward, -kForward, kUp, -kRight},
      {"zero up", kRight, {0.0f, 0.0f, 0.0f}, kRight, kUp, -kForward},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::quat rotation = LookRotation(c.forward, c.up);
    // Rotating a vector by a quaternion assumes unit length, so this is checked before the axes.
    // Testing the three axes together confirms that the frame is not mirrored.
    EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-5f);
    ExpectNear(rotation * kForward, c.expectedForward);
    ExpectNear(rotation * kUp, c.expectedUp);
    ExpectNear(rotation * kRight, c.expectedRight);
  }
  // A zero forward gives no direction to look in, and the answer must be exactly the identity. The
  // glm constructor takes w first, so the leading 1 is the scalar part.
  const glm::quat none = LookRotation(glm::vec3(0.0f), kUp);
  EXPECT_EQ(none, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Leaving out the up argument must still give an upright result.
  ExpectNear(LookRotation(kRight) * kUp, kUp);
}

TEST(MathTest, SmoothDampFirstStepMatchesTheSpringFormula) {
  // smoothTime 1, dt 0.5: omega 2, x 1, decay 1/2.715; change -1, temp -1.
  float velocity = 0.0f;
  const float position = SmoothDamp(0.0f, 1.0f, velocity, 1.0f, 0.5f);
  EXPECT_NEAR(position, 1.0f - 2.0f / 2.715f, 1e-6f);
  EXPECT_NEAR(velocity, 2.0f / 2.715f, 1e-6f);

  glm::vec3 velocity3(0.0f);
  const glm::vec3 target(0.0f, 0.0f, -2.0f);
  // The step is linear in the gap when it starts from rest, so a gap of -2 along z gives -2 times
  // the scalar results. The other two components must stay at zero.
  const glm::vec3 position3 = SmoothDamp(glm::vec3(0.0f), target, velocity3, 1.0f, 0.5f);
  ExpectNear(position3, glm::vec3(0.0f, 0.0f, -2.0f * (1.0f - 2.0f / 2.715f)));
  ExpectNear(velocity3, glm::vec3(0.0f, 0.0f, -4.0f / 2.715f));
}

TEST(MathTest, SmoothDampConvergesWithoutOvershoot) {
  struct Case {
    const char* name;
    float start;
    float target;
  };
  const Case cases[] = {{"upward", 0.0f, 10.0f}, {"downward", 4.0f, -6.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Multiplying by the direction lets one pair of assertions serve a rising and a falling
    // approach.
    const float direction = c.target > c.start ? 1.0f : -1.0f;
    float position = c.start;
    float velocity = 0.0f;
    // Two seconds is over thirteen spring time constants (smoothTime / 2) at 60 steps a second.
    for (int step = 0; step < 120; ++step) {
      // The velocity is passed by reference and updated by the call. It has to live outside the
      // loop, since resetting it would restart the spring from rest at each step.
      const float next = SmoothDamp(position, c.target, velocity, 0.3f, 1.0f / 60.0f);
      ASSERT_GE((next - position) * direction, 0.0f) << "step " << step;
      ASSERT_LE((next - c.target) * direction, 0.0f) << "step " << step;
      position = next;
    }
    // An ideal spring leaves about (1 + 13.3) * exp(-13.3) of the gap after this time, or roughly
    // 2e-4 for a gap of 10, so the tolerance has room to spare.
    EXPECT_NEAR(position, c.target, 1e-3f);
  }

  glm::vec3 position(1.0f, 2.0f, 3.0f);
  const glm::vec3 target(-3.0f, 5.0f, 3.0f);
  glm::vec3 velocity(0.0f);
  for (int step = 0; step < 120; ++step) {
    const glm::vec3 next = SmoothDamp(position, target, velocity, 0.3f, 1.0f / 60.0f);
    // In three dimensions, progress is measured along the old gap. A dot product no larger than
    // the old gap squared means the point did not back away, and one that is not negative means it
    // did not cross the plane through the target.
    ASSERT_LE(glm::dot(next - target, position - target), glm::dot(position - target, position - target));
    ASSERT_GE(glm::dot(next - target, position - target), 0.0f) << "step " << step;
    position = next;
  }
  ExpectNear(position, target, 1e-3f);
}

TEST(MathTest, SmoothDampLandsOnTheTargetInsteadOfPassingIt) {
  // A fast approach would carry the spring past the target within one step.
  float velocity = 100.0f;
  // Unchecked, the spring would give temp = (100 - 6.667) / 60, about 1.556, and land near 1.5,
  // beyond the target at 1. The result must then be the target itself, compared exactly, and the
  // velocity must drop to 0 or the next step would carry on past it.
  EXPECT_EQ(SmoothDamp(0.0f, 1.0f, velocity, 0.3f, 1.0f / 60.0f), 1.0f);
  EXPECT_EQ(velocity, 0.0f);
  velocity = -100.0f;
  EXPECT_EQ(SmoothDamp(0.0f, -1.0f, velocity, 0.3f, 1.0f / 60.0f), -1.0f);
  EXPECT_EQ(velocity, 0.0f);

  glm::vec3 velocity3(0.0f, 100.0f, 0.0f);
  EXPECT_EQ(SmoothDamp(glm::vec3(0.0f), kUp, velocity3, 0.3f, 1.0f / 60.0f), kUp);
  EXPECT_EQ(velocity3, glm::vec3(0.0f));
}

TEST(MathTest, SmoothDampHonoursMaxSpeed) {
  const float maxSpeed = 5.0f;
  const float smoothTime = 0.5f;
  const float deltaTime = 1.0f / 60.0f;
  // Steady state while the clamped target keeps running ahead: velocity = maxSpeed * 2 / (2 + 0.48x +
  // 0.235x²) with x = 2 dt / smoothTime, just under maxSpeed.
  const float x = 2.0f * deltaTime / smoothTime;
  // With these numbers x is about 0.0667 and the steady speed about 4.919. The formula comes from
  // holding the gap at maxSpeed * smoothTime = 2.5 and solving for the velocity that a step leaves
  // unchanged.
  const float steadySpeed = maxSpeed * 2.0f / (2.0f + 0.48f * x + 0.235f * x * x);

  float position = 0.0f;
  float velocity = 0.0f;
  glm::vec3 position3(0.0f);
  glm::vec3 velocity3(0.0f);
  // The length is 5 * 200 = 1000, the same distance as in the scalar run, so both runs can share
  // one expected speed.
  const glm::vec3 target3 = glm::vec3(0.0f, 3.0f, 4.0f) * 200.0f;
  for (int step = 0; step < 600; ++step) {
    const float next = SmoothDamp(position, 1000.0f, velocity, smoothTime, deltaTime, maxSpeed);
    // The slack of 0.2 percent covers rounding: dividing the difference of two rounded positions
    // by 1/60 enlarges their error sixty times.
    ASSERT_LE((next - position) / deltaTime, maxSpeed * 1.002f) << "step " << step;
    position = next;
    const glm::vec3 next3 = SmoothDamp(position3, target3, velocity3, smoothTime, deltaTime, maxSpeed);
    ASSERT_LE(glm::length(next3 - position3) / deltaTime, maxSpeed * 1.002f) << "step " << step;
    position3 = next3;
  }
  EXPECT_NEAR(velocity, steadySpeed, 1e-3f);
  // The limit applies to the length of the velocity, not to its components. Limiting the axes
  // separately would bring both toward 5 and lose the (0, 0.6, 0.8) direction checked next.
  EXPECT_NEAR(glm::length(velocity3), steadySpeed, 1e-3f);
  ExpectNear(Normalize(velocity3), glm::vec3(0.0f, 0.6f, 0.8f));
  // Ten seconds at nearly full speed, less the lag of about maxSpeed * smoothTime behind a free run.
  EXPECT_GT(position, 0.9f * maxSpeed * 10.0f);
  EXPECT_LT(position, maxSpeed * 10.0f);
}

TEST(MathTest, SmoothDampEdgeTimes) {
  // A zero smooth time is raised to 0.0001 s, which closes practically the whole gap in one step.
  float velocity = 0.0f;
  const float snapped = SmoothDamp(0.0f, 10.0f, velocity, 0.0f, 1.0f / 60.0f);
  // The spring rate is 2 / smoothTime, so a smooth time of zero would otherwise turn it into
  // infinity and could leave a NaN in the velocity that later steps inherit.
  EXPECT_TRUE(std::isfinite(velocity));
  EXPECT_LE(snapped, 10.0f);
  EXPECT_NEAR(snapped, 10.0f, 1e-3f);

  velocity = 2.0f;
  // A step of zero length must leave position and velocity untouched, so that the motion resumes
  // as it was on the next real step.
  EXPECT_EQ(SmoothDamp(3.0f, 10.0f, velocity, 0.3f, 0.0f), 3.0f);
  EXPECT_EQ(velocity, 2.0f);
}

TEST(MathTest, MoveTowardsStepsByAtMostMaxDelta) {
  struct Case {
    const char* name;
    float current;
    float target;
    float maxDelta;
    float expected;
  };
  const Case cases[] = {
      {"partial step up", 0.0f, 10.0f, 3.0f, 3.0f},
      {"partial step down", 10.0f, 0.0f, 3.0f, 7.0f},
      {"within reach", 0.0f, 10.0f, 20.0f, 10.0f},
      {"exactly in reach", 0.0f, 10.0f, 10.0f, 10.0f},
      {"no step", 2.0f, 8.0f, 0.0f, 2.0f},
      {"negative moves away from above", 0.0f, 10.0f, -3.0f, -3.0f},
      {"negative moves away from below", 10.0f, 0.0f, -3.0f, 13.0f},
      {"negative at the target stays", 5.0f, 5.0f, -1.0f, 5.0f},
  };
  // Exact comparison works because these inputs and results are whole numbers that float holds
  // without error. A negative maxDelta backs away from the target, but at the target there is no
  // direction to back away in, so the value stays.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected);
  }

  // 0.7 is not a sum of float tenths; the last step must still land on it exactly.
  float position = 0.0f;
  // Seven steps would do in exact arithmetic. The extra ones allow for rounding and show that a
  // value already on the target stays there.
  for (int step = 0; step < 10; ++step) {
    position = MoveTowards(position, 0.7f, 0.1f);
    ASSERT_LE(position, 0.7f);
  }
  EXPECT_EQ(position, 0.7f);
}

TEST(MathTest, MoveTowardsPointGoesInAStraightLine) {
  struct Case {
    const char* name;
    glm::vec3 current;
    glm::vec3 target;
    float maxDelta;
    glm::vec3 expected;
  };
  const glm::vec3 origin(0.0f);
  const glm::vec3 target(3.0f, 4.0f, 0.0f);
  // The distance to the target is 5, so a step of 1 covers a fifth of (3, 4, 0). Where current
  // equals target the direction is zero, and the row guards against dividing by that zero length.
  const Case cases[] = {
      {"partial", origin, target, 1.0f, {0.6f, 0.8f, 0.0f}},
      {"exactly in reach", origin, target, 5.0f, target},
      {"within reach", origin, target, 7.0f, target},
      {"negative moves away", origin, target, -1.0f, {-0.6f, -0.8f, 0.0f}},
      {"negative at the target stays", target, target, -1.0f, target},
      {"offset start", {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, -9.0f}, 2.5f, {1.0f, 1.0f, -1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(MoveTowards(c.current, c.target, c.maxDelta), c.expected);
  }
  // Repeated without a tolerance, since the table would also accept a point merely close to the
  // target.
  EXPECT_EQ(MoveTowards(origin, target, 5.0f), target);
}

TEST(MathTest, RotateTowardsTurnsByAtMostMaxDegrees) {
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::quat quarterRight = Euler(0.0f, 90.0f, 0.0f);
  const float sin30 = 0.5f;
  const float cos30 = std::sqrt(3.0f) / 2.0f;

  // A third of the way through a 90-degree yaw, forward has swung 30 degrees to the right. The
  // next check allows 100 degrees for a 90-degree turn and expects the target quaternion itself,
  // not a recomputed neighbour.
  ExpectNear(RotateTowards(identity, quarterRight, 30.0f) * kForward, {sin30, 0.0f, cos30});
  EXPECT_EQ(RotateTowards(identity, quarterRight, 100.0f), quarterRight);
  ExpectSameRotation(RotateTowards(identity, quarterRight, 0.0f), identity);
  // 270 to the right is 90 to the left: the short way round goes left.
  ExpectNear(RotateTowards(identity, Euler(0.0f, 270.0f, 0.0f), 30.0f) * kForward, {-sin30, 0.0f, cos30});
  // A negative limit turns away from the target, so 30 degrees land on the left.
  ExpectNear(RotateTowards(identity, quarterRight, -30.0f) * kForward, {-sin30, 0.0f, cos30});

  EXPECT_NEAR(Angle(identity, quarterRight), 90.0f, 1e-3f);
  // The negated quaternion is the same rotation, so the angle must be near 0 and not 360. The
  // tolerance is loose because the arc cosine is steep near 1: a dot product off by 6e-8 already
  // reads as about 0.04 degrees.
  EXPECT_NEAR(Angle(quarterRight, -quarterRight), 0.0f, 0.05f);
  EXPECT_NEAR(Angle(Euler(0.0f, 0.0f, 10.0f), Euler(0.0f, 0.0f, -170.0f)), 180.0f, 1e-3f);
}

TEST(MathTest, LerpClampsAndHitsBothEndsExactly) {
  struct Case {
    const char* name;
    float a;
    float b;
    float t;
    float expected;
  };
  const Case cases[] = {
      {"middle", 0.0f, 10.0f, 0.5f, 5.0f},
      {"quarter of a falling range", 10.0f, 0.0f, 0.25f, 7.5f},
      {"t below 0", 0.0f, 10.0f, -1.0f, 0.0f},
      {"t above 1", 0.0f, 10.0f, 2.0f, 10.0f},
      // a + (b - a) * 1 rounds to a neighbour of b for these pairs.
      {"end of a falling range", 3.3f, 0.7f, 1.0f, 0.7f},
      {"end of a range across zero", -0.7f, 0.9f, 1.0f, 0.9f},
      {"end of a short falling range", 1.1f, 0.2f, 1.0f, 0.2f},
      {"start", 3.3f, 0.7f, 0.0f, 3.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared exactly, because a tolerance would hide the one-step rounding errors that the end
    // rows exist to catch.
    EXPECT_EQ(Lerp(c.a, c.b, c.t), c.expected);
  }
  // The unclamped form must continue past both ends: t = 2 over 0 to 10 gives 20, and t = -0.5
  // gives -5.
  EXPECT_EQ(LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
  EXPECT_EQ(LerpUnclamped(0.0f, 10.0f, -0.5f), -5.0f);
  EXPECT_EQ(LerpUnclamped(10.0f, 20.0f, 0.5f), 15.0f);

  const glm::vec3 a(0.0f);
  const glm::vec3 b(2.0f, 4.0f, -8.0f);
  EXPECT_EQ(Lerp(a, b, 0.5f), glm::vec3(1.0f, 2.0f, -4.0f));
  EXPECT_EQ(Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Lerp(a, b, -2.0f), a);
  EXPECT_EQ(LerpUnclamped(a, b, 2.0f), glm::vec3(4.0f, 8.0f, -16.0f));
}

TEST(MathTest, InverseLerpAndClamp) {
  struct Case {
    const char* name;
    float a;
    float b;
    float value;
    float expected;
  };
  // On a falling range both differences are negative and cancel: (2.5 - 10) / (0 - 10) = 0.75. An
  // empty range would divide by zero, so the result is defined as 0 wherever the value lies.
  const Case cases[] = {
      {"middle", 0.0f, 10.0f, 5.0f, 0.5f},
      {"falling range", 10.0f, 0.0f, 2.5f, 0.75f},
      {"across zero", -2.0f, 2.0f, 0.0f, 0.5f},
      {"below", 0.0f, 10.0f, -5.0f, 0.0f},
      {"above", 0.0f, 10.0f, 15.0f, 1.0f},
      {"empty range at the value", 5.0f, 5.0f, 5.0f, 0.0f},
      {"empty range elsewhere", 5.0f, 5.0f, 9.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InverseLerp(c.a, c.b, c.value), c.expected);
  }

  EXPECT_EQ(Clamp(5.0f, 0.0f, 10.0f), 5.0f);
  EXPECT_EQ(Clamp(-1.0f, 0.0f, 10.0f), 0.0f);
  EXPECT_EQ(Clamp(11.0f, 0.0f, 10.0f), 10.0f);
  EXPECT_EQ(Clamp(5, 0, 10), 5);
  EXPECT_EQ(Clamp(-1, 0, 10), 0);
  EXPECT_EQ(Clamp(11, 0, 10), 10);
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Clamp01(0.25f), 0.25f);
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
}

TEST(MathTest, DeltaAngleIsTheShortestTurn) {
  struct Case {
    const char* name;
    float current;
    float target;
    float expected;
  };
  // Results lie above -180 and up to 180 inclusive, which is why a half turn is positive whichever
  // way it is written. A difference of 190 becomes 190 - 360 = -170.
  const Case cases[] = {
      {"quarter right", 0.0f, 90.0f, 90.0f},
      {"quarter left", 90.0f, 0.0f, -90.0f},
      {"half turn is positive", 0.0f, 180.0f, 180.0f},
      {"half turn the other way is positive too", 0.0f, -180.0f, 180.0f},
      {"just past half", 0.0f, 190.0f, -170.0f},
      {"across zero upward", 350.0f, 10.0f, 20.0f},
      {"across zero downward", 10.0f, 350.0f, -20.0f},
      {"whole turn apart", 10.0f, 370.0f, 0.0f},
      {"one and a half turns", 0.0f, 540.0f, 180.0f},
      {"many turns back", -720.5f, 0.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f);
  }
}

TEST(MathTest, RepeatWrapsIntoTheLength) {
  struct Case {
    const char* name;
    float t;
    float length;
    float expected;
  };
  // Results start at 0 and stay below the length. Negative input is what separates this from a
  // plain remainder: -1 over 3 must give 2, where std::fmod gives -1. A length of zero yields 0
  // instead of a division by zero.
  const Case cases[] = {
      {"inside", 2.0f, 3.0f, 2.0f},
      {"past the end", 5.0f, 3.0f, 2.0f},
      {"negative", -1.0f, 3.0f, 2.0f},
      {"at the length", 3.0f, 3.0f, 0.0f},
      {"zero", 0.0f, 3.0f, 0.0f},
      {"multiple of the length", 7.5f, 2.5f, 0.0f},
      {"negative multiple of the length", -7.5f, 2.5f, 0.0f},
      {"fractional", -0.25f, 1.0f, 0.75f},
      {"zero length", 4.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Repeat(c.t, c.length), c.expected);
  }
}

TEST(MathTest, OnUnitSphereDrawsHeightThenAzimuth) {
  Random random(42);
  Random replay(42);
  for (int draw = 0; draw < 50; ++draw) {
    const glm::vec3 point = OnUnitSphere(random);
    // Height must be drawn before azimuth, as swapping them would change the points a given seed
    // produces. A uniform height gives uniform area because equal slices of a sphere's height have
    // equal surface; the ring radius then follows from z.
    const float z = replay.Range(-1.0f, 1.0f);
    const float azimuth = glm::radians(replay.Range(0.0f, 360.0f));
    const float ring = std::sqrt(1.0f - z * z);
    ExpectNear(point, {ring * std::cos(azimuth), ring * std::sin(azimuth), z}, 1e-6f);
  }
  // Equal next values show that both generators are still in step, so OnUnitSphere consumed just
  // the two draws replayed here.
  EXPECT_EQ(random.Next(), replay.Next());

  Random inside(42);
  Random insideReplay(42);
  for (int draw = 0; draw < 50; ++draw) {
    const glm::vec3 point = InsideUnitSphere(inside);
    // The direction is drawn in its own statement because the radius draw must come after it;
    // inside one product the order of evaluation would not be fixed. Volume grows with the cube of
    // the radius, hence the cube root of a uniform value.
    const glm::vec3 direction = OnUnitSphere(insideReplay);
    ExpectNear(point, direction * std::cbrt(insideReplay.Value()), 1e-6f);
  }
  EXPECT_EQ(inside.Next(), insideReplay.Next());
}

TEST(MathTest, SpherePointsAreUniform) {
  constexpr int kDraws = 20000;
  Random random(7);
  int upperCap = 0;      // z > 0.5: a cap of height 0.5 holds a quarter of the sphere's area
  int firstQuadrant = 0;  // x > 0 and y > 0
  glm::vec3 sum(0.0f);
  for (int draw = 0; draw < kDraws; ++draw) {
    const glm::vec3 point = OnUnitSphere(random);
    ASSERT_NEAR(glm::length(point), 1.0f, 1e-5f);
    upperCap += point.z > 0.5f ? 1 : 0;
    firstQuadrant += point.x > 0.0f && point.y > 0.0f ? 1 : 0;
    sum += point;
  }
  // Standard errors are about 0.003 for the fractions and 0.004 for the mean.
  EXPECT_NEAR(static_cast<float>(upperCap) / kDraws, 0.25f, 0.02f);
  // The allowance of 0.02 is over six standard errors, so a failure points to a skewed
  // distribution and not to an unlucky seed.
  EXPECT_NEAR(static_cast<float>(firstQuadrant) / kDraws, 0.25f, 0.02f);
  ExpectNear(sum / static_cast<float>(kDraws), glm::vec3(0.0f), 0.03f);

  int innerBall = 0;  // radius < 0.5: an eighth of the volume
  int innerHalf = 0;  // radius < cbrt(0.5): half of it
  for (int draw = 0; draw < kDraws; ++draw) {
    const float radius = glm::length(InsideUnitSphere(random));
    ASSERT_LE(radius, 1.0f + 1e-6f);
    // This count exposes a missing cube root: with a radius drawn uniformly, half of the points
    // would fall here instead of an eighth.
    innerBall += radius < 0.5f ? 1 : 0;
    innerHalf += radius < std::cbrt(0.5f) ? 1 : 0;
  }
  EXPECT_NEAR(static_cast<float>(innerBall) / kDraws, 0.125f, 0.015f);
  EXPECT_NEAR(static_cast<float>(innerHalf) / kDraws, 0.5f, 0.02f);
}

TEST(MathTest, RoundToIntRoundsHalvesAwayFromZero) {
  struct Case {
    const char* name;
    float value;
    int expected;
  };
  // Several rows defeat the shortcut of adding 0.5 and flooring. In float, 0.49999997 + 0.5 rounds
  // up to 1, and 8388609 + 0.5 rounds to 8388610, because floats of that size are a whole unit
  // apart.
  const Case cases[] = {
      {"positive half", 2.5f, 3},
      {"negative half", -2.5f, -3},
      {"one and a half", 1.5f, 2},
      {"half", 0.5f, 1},
      {"minus half", -0.5f, -1},
      {"largest float below a half", 0.49999997f, 0},
      {"its negative", -0.49999997f, 0},
      {"just below one and a half", 1.4999999f, 1},
      {"ordinary up", 3.7f, 4},
      {"ordinary down", -3.7f, -4},
      {"zero", 0.0f, 0},
      {"large odd integer", 8388609.0f, 8388609},
      {"too large", 1e10f, std::numeric_limits<int>::max()},
      {"too small", -1e10f, std::numeric_limits<int>::min()},
      {"infinity", kInfinity, std::numeric_limits<int>::max()},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Converting a float outside the int range, or a NaN, is undefined in C++, so RoundToInt has
    // to settle those inputs before the cast: saturating at the limits, and 0 for NaN.
    EXPECT_EQ(RoundToInt(c.value), c.expected);
  }
}

TEST(MathTest, LayerMaskWrapsTheLayerLikeA5BitShift) {
  struct Case {
    const char* name;
    int layer;
    std::uint32_t expected;
  };
  // The expected bit is the low five bits of the layer: -33 ends in 11111, which is 31. A
  // remainder would not do, since -33 % 32 is -1 in C++, and shifting by a negative count or by 32
  // or more is undefined.
  const Case cases[] = {
      {"layer 0", 0, 0x1u},
      {"layer 1", 1, 0x2u},
      {"layer 8", 8, 0x100u},
      {"top layer", 31, 0x80000000u},
      {"32 wraps to 0", 32, 0x1u},
      {"33 wraps to 1", 33, 0x2u},
      {"63 wraps to 31", 63, 0x80000000u},
      {"-1 is 31", -1, 0x80000000u},
      {"-31 is 1", -31, 0x2u},
      {"-32 is 0", -32, 0x1u},
      {"-33 is 31", -33, 0x80000000u},
      {"lowest int is 0", std::numeric_limits<int>::min(), 0x1u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LayerMask(c.layer), c.expected);
  }
}

}  // namespace
}  // namespace tumble
