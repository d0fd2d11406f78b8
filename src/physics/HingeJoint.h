#pragma once

#include "physics/Joint.h"

#include <glm/vec3.hpp>

namespace tumble {

/// Lets its body turn about one axis through the anchor, relative to the connected body (or the world).
/// Angles are in degrees, positive for a turn of the body counter-clockwise about the axis (right hand),
/// and 0 at the pose the joint was made in.
class HingeJoint : public Joint {
public:
  /// In its object's local space; any length but zero. The joint is made again from the current poses.
  const glm::vec3& Axis() const { return axis; }
  void SetAxis(const glm::vec3& value);

  bool UseLimits() const { return useLimits; }
  void SetUseLimits(bool value);
  /// Degrees; `min` at most `max`.
  float MinAngle() const { return minAngle; }
  float MaxAngle() const { return maxAngle; }
  void SetLimits(float minDegrees, float maxDegrees);

  bool UseMotor() const { return useMotor; }
  void SetUseMotor(bool value);
  /// Degrees per second the motor turns toward.
  float MotorVelocity() const { return motorVelocity; }
  /// Newton-metres the motor may use at most; not negative.
  float MotorMaxForce() const { return motorMaxForce; }
  void SetMotor(float degreesPerSecond, float maxForce);

  /// Degrees from the pose the joint was made in; 0 when it is not connected.
  float Angle() const;

protected:
  glm::quat LocalFrame() const override;

private:
  void Build(JointNative& made) override;
  void Apply(JointNative& made) override;

  glm::vec3 axis{1.0f, 0.0f, 0.0f};
  bool useLimits = false;
  float minAngle = -90.0f;
  float maxAngle = 90.0f;
  bool useMotor = false;
  float motorVelocity = 0.0f;
  float motorMaxForce = 0.0f;
};

}  // namespace tumble
