#include "engine/Math.h"

#include "engine/Random.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tumble {

namespace {

constexpr float kNormalizeEpsilon = 1e-5f;
constexpr float kVectorsEqualSquared = 1e-10f;
constexpr double kAngleEpsilon = 1e-15;
constexpr float kMinSmoothTime = 0.0001f;
constexpr double kGimbalEpsilon = 1e-6;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

const glm::vec3 kRight(1.0f, 0.0f, 0.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

// glm::angleAxis of the angle in degrees. A turn of +0 gives the identity with its zeros positive, which is
// what angleAxis makes of it bit for bit, without a sine and a cosine: most Euler angles in a frame turn
// about one axis only (the root motion's yaw).
glm::quat AxisTurn(float degrees, const glm::vec3& axis) {
  if (degrees == 0.0f && !std::signbit(degrees)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(glm::radians(degrees), axis);
}

// Wraps degrees into [0, 360); Repeat alone can round a tiny negative angle up to exactly 360.
float WrapDegrees(double degrees) {
  const float wrapped = Repeat(static_cast<float>(degrees), 360.0f);
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Shortest turn from +z onto the unit vector `forward`; a half turn about up when it points back.
glm::quat TurnFromForward(const glm::vec3& forward) {
  if (forward.z < -1.0f + kNormalizeEpsilon) {
    return glm::angleAxis(glm::radians(180.0f), kUp);
  }
  // Half-angle form: (1 + cos, sin * axis) normalised is the quaternion of the arc.
  const glm::vec3 axis = glm::cross(kForward, forward);
  return glm::normalize(glm::quat(1.0f + forward.z, axis.x, axis.y, axis.z));
}

}  // namespace

glm::vec3 Normalize(const glm::vec3& value) {
  const float length = glm::length(value);
  return length > kNormalizeEpsilon ? value / length : glm::vec3(0.0f);
}

glm::vec2 Normalize(const glm::vec2& value) {
  const float length = glm::length(value);
  return length > kNormalizeEpsilon ? value / length : glm::vec2(0.0f);
}

bool VectorsEqual(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 difference = a - b;
  return glm::dot(difference, difference) < kVectorsEqualSquared;
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
  // Double keeps nearly parallel vectors from snapping to 0 through float rounding of the cosine.
  const glm::dvec3 a(from);
  const glm::dvec3 b(to);
  const double denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denominator < kAngleEpsilon) {
    return 0.0f;
  }
  const double cosine = std::clamp(glm::dot(a, b) / denominator, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine) * kDegreesPerRadian);
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
  const float unsignedAngle = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

float Angle(const glm::quat& from, const glm::quat& to) {
  const double cosine = std::min(std::abs(static_cast<double>(glm::dot(from, to))), 1.0);
  return static_cast<float>(2.0 * std::acos(cosine) * kDegreesPerRadian);
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const glm::vec3 unitForward = Normalize(forward);
  if (unitForward == glm::vec3(0.0f)) {
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
  const glm::vec3 right = Normalize(glm::cross(Normalize(up), unitForward));
  if (right == glm::vec3(0.0f)) {
    return TurnFromForward(unitForward);
  }
  const glm::vec3 trueUp = glm::cross(unitForward, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, unitForward)));
}

glm::quat Euler(float x, float y, float z) {
  // No turn at all (a chick's root motion, twice a frame): the product of the three turns is the identity with
  // its zeros positive, bit for bit, whatever the signs of the three zeros (a turn of −0 has zeros of −0, and
  // each product with another turn of ±0 adds them up to +0).
  if (x == 0.0f && y == 0.0f && z == 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return AxisTurn(y, kUp) * AxisTurn(x, kRight) * AxisTurn(z, kForward);
}

glm::quat Euler(const glm::vec3& angles) { return Euler(angles.x, angles.y, angles.z); }

glm::vec3 EulerAngles(const glm::quat& rotation) {
  const glm::dquat q = glm::normalize(glm::dquat(rotation));
  // Rows of the matrix of Ry * Rx * Rz that the angles are read from:
  //   m02 = sin y cos x, m22 = cos y cos x, m12 = -sin x, m10 = cos x sin z, m11 = cos x cos z.
  const double m02 = 2.0 * (q.x * q.z + q.w * q.y);
  const double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
  const double m12 = 2.0 * (q.y * q.z - q.w * q.x);
  const double m10 = 2.0 * (q.x * q.y + q.w * q.z);
  const double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
  const double cosX = std::sqrt(m10 * m10 + m11 * m11);
  const double x = std::atan2(-m12, cosX);
  double y = 0.0;
  double z = 0.0;
  if (cosX > kGimbalEpsilon) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // x = ±90: only y ∓ z is defined, so z is 0 and y is read from the first column (m00, m20).
    const double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    const double m20 = 2.0 * (q.x * q.z - q.w * q.y);
    y = std::atan2(-m20, m00);
  }
  return glm::vec3(WrapDegrees(x * kDegreesPerRadian), WrapDegrees(y * kDegreesPerRadian),
                   WrapDegrees(z * kDegreesPerRadian));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = std::max(0.0f, maxSpeed * smoothTime);
  // Chasing a target at most maxChange away is what caps the speed.
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float reachableTarget = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = reachableTarget + (change + temp) * decay;
  const float toTarget = target - current;
  if ((toTarget > 0.0f && output > target) || (toTarget < 0.0f && output < target)) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed) {
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = std::max(0.0f, maxSpeed * smoothTime);
  glm::vec3 change = current - target;
  const float changeSquared = glm::dot(change, change);
  if (changeSquared > maxChange * maxChange) {
    change *= maxChange / std::sqrt(changeSquared);
  }
  const glm::vec3 reachableTarget = current - change;
  const glm::vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  glm::vec3 output = reachableTarget + (change + temp) * decay;
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = glm::vec3(0.0f);
  }
  return output;
}

float MoveTowards(float current, float target, float maxDelta) {
  const float difference = target - current;
  if (std::abs(difference) <= maxDelta) {
    return target;
  }
  if (difference == 0.0f) {
    return current;
  }
  return difference > 0.0f ? current + maxDelta : current - maxDelta;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
  const glm::vec3 difference = target - current;
  const float distance = glm::length(difference);
  if (distance <= maxDelta || distance == 0.0f) {
    return target;
  }
  return current + difference * (maxDelta / distance);
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= maxDegrees || angle == 0.0f) {
    return to;
  }
  return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

float Lerp(float a, float b, float t) { return std::lerp(a, b, Clamp01(t)); }

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
  const float clamped = Clamp01(t);
  return glm::vec3(std::lerp(a.x, b.x, clamped), std::lerp(a.y, b.y, clamped), std::lerp(a.z, b.z, clamped));
}

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  if (a == b) {
    return 0.0f;
  }
  return Clamp01((value - a) / (b - a));
}

float Clamp(float value, float min, float max) { return std::min(std::max(value, min), max); }

int Clamp(int value, int min, int max) { return std::min(std::max(value, min), max); }

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float DeltaAngle(float current, float target) {
  const float delta = Repeat(target - current, 360.0f);
  return delta > 180.0f ? delta - 360.0f : delta;
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) {
    return 0.0f;
  }
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

glm::vec3 OnUnitSphere(Random& random) {
  const float z = random.Range(-1.0f, 1.0f);
  const float azimuth = glm::radians(random.Range(0.0f, 360.0f));
  const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return glm::vec3(ring * std::cos(azimuth), ring * std::sin(azimuth), z);
}

glm::vec3 InsideUnitSphere(Random& random) {
  const glm::vec3 direction = OnUnitSphere(random);
  return direction * std::cbrt(random.Value());
}

int RoundToInt(float value) {
  if (std::isnan(value)) {
    return 0;
  }
  // -2^31 is a float exactly; anything at or past +2^31 does not fit.
  if (value >= 2147483648.0f) {
    return std::numeric_limits<int>::max();
  }
  if (value <= -2147483648.0f) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(std::lround(value));
}

std::uint32_t LayerMask(int layer) {
  return std::uint32_t{1} << (static_cast<std::uint32_t>(layer) & 31u);
}

}  // namespace tumble
