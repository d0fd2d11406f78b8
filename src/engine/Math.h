#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <limits>

namespace tumble {

class Random;

// World axes: x right, y up, z forward, left-handed. Angles are degrees everywhere in this header.
// A positive rotation about an axis turns clockwise as seen from the axis' positive end (from above for
// up): about up, forward turns toward right; about right, forward turns down; about forward, right turns up.

/// `value` scaled to length 1, or zero when its length is at most 1e-5.
glm::vec3 Normalize(const glm::vec3& value);
/// `value` scaled to length 1, or zero when its length is at most 1e-5.
glm::vec2 Normalize(const glm::vec2& value);

/// True when the squared distance between `a` and `b` is below 1e-10.
bool VectorsEqual(const glm::vec3& a, const glm::vec3& b);

/// Unsigned angle between two directions, in degrees in [0, 180]; 0 when either is (nearly) zero.
float Angle(const glm::vec3& from, const glm::vec3& to);
/// Angle(from, to), negative when turning from `from` to `to` goes the negative way about `axis`
/// (dot(axis, cross(from, to)) < 0). Opposite vectors give +180.
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
/// Angle in degrees in [0, 180] of the rotation that takes unit quaternion `from` to `to`.
float Angle(const glm::quat& from, const glm::quat& to);

/// The rotation that maps +z onto normalize(forward) and +y as close to `up` as it can. Zero forward gives
/// identity. When `up` is zero or parallel to `forward`, the shortest turn from +z onto forward is used
/// (looking straight down then has +z as up, straight up has -z).
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));
/// Rotation by `z` degrees about forward, then `x` about right, then `y` about up.
glm::quat Euler(float x, float y, float z);
/// Euler(angles.x, angles.y, angles.z).
glm::quat Euler(const glm::vec3& angles);
/// Angles (degrees, each in [0, 360)) that Euler() turns back into `rotation`. The x angle comes out in
/// [0, 90] or [270, 360); at x = ±90 the z angle is 0 and y takes the whole turn about the vertical.
glm::vec3 EulerAngles(const glm::quat& rotation);

/// Moves `current` toward `target` like a critically damped spring that settles in about `smoothTime`
/// seconds (clamped to at least 0.0001), never overshooting the target and never faster than `maxSpeed`
/// (>= 0) units per second. `velocity` (units per second) is carried between calls. `deltaTime` in
/// seconds, >= 0; a zero step moves nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());
/// SmoothDamp on a point; the speed limit applies to the length of the velocity.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());

/// `current` moved by at most `maxDelta` toward `target`; lands exactly on it when within reach. A
/// negative `maxDelta` moves away from the target.
float MoveTowards(float current, float target, float maxDelta);
/// `current` moved by at most `maxDelta` units in a straight line toward `target`; exactly `target` when
/// within reach. A negative `maxDelta` moves away from the target.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
/// `from` turned by at most `maxDegrees` toward `to` along the shortest arc; exactly `to` when within
/// reach. A negative `maxDegrees` turns away.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

/// Value between `a` (t = 0) and `b` (t = 1), t clamped to [0, 1]. Both ends are hit exactly and the
/// result never leaves [a, b].
float Lerp(float a, float b, float t);
/// Lerp per component.
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
/// a + (b - a) * t for any t.
float LerpUnclamped(float a, float b, float t);
/// a + (b - a) * t for any t.
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
/// Where `value` lies between `a` and `b` as a fraction in [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);

/// `value` limited to [min, max]; expects min <= max.
float Clamp(float value, float min, float max);
/// `value` limited to [min, max]; expects min <= max.
int Clamp(int value, int min, int max);
/// `value` limited to [0, 1].
float Clamp01(float value);

/// Shortest turn in degrees from angle `current` to angle `target`, in (-180, 180].
float DeltaAngle(float current, float target);
/// `t` wrapped into [0, length] (length only through rounding, e.g. a tiny negative t); 0 when
/// length <= 0.
float Repeat(float t, float length);

/// A direction drawn uniformly over the unit sphere; length 1 within 1e-5. Draws z = Range(-1, 1), then
/// the azimuth Range(0, 360) degrees, and returns (sqrt(1 - z²) cos, sqrt(1 - z²) sin, z).
glm::vec3 OnUnitSphere(Random& random);
/// A point drawn uniformly from the unit ball; length at most 1 (plus 1e-6 of rounding). Draws
/// OnUnitSphere, then scales it by cbrt(Value()).
glm::vec3 InsideUnitSphere(Random& random);

/// Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3). Saturates outside the int range; NaN
/// gives 0.
int RoundToInt(float value);

/// Collision mask with only the bit of `layer` set: 1 << (layer mod 32), so 32 is bit 0 and -1 is bit 31.
std::uint32_t LayerMask(int layer);

}  // namespace tumble
