#pragma once

#include "physics/Joint.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tumble {

/// How a joint axis may move.
enum class JointMotion {
  Locked,   ///< not at all
  Limited,  ///< within its limits
  Free,     ///< without limit
};

/// A joint whose six axes are each locked, limited or free, with an angular drive toward a target rotation.
/// Its frame is x = `Axis()`, y = `SecondaryAxis()` made square to it, z = x × y, in its object's local
/// space; angles are degrees about those axes, taken as x, then y, then z, 0 at the pose it was made in.
/// By default it is a ball joint: linear axes locked, angular axes free, no drive.
class ConfigurableJoint : public Joint {
public:
  /// Both in its object's local space, of any length but zero; the joint is made again from current poses.
  const glm::vec3& Axis() const { return axis; }
  const glm::vec3& SecondaryAxis() const { return secondaryAxis; }
  void SetAxes(const glm::vec3& primary, const glm::vec3& secondary);

  /// Each linear axis of the joint frame.
  void SetLinearMotion(JointMotion x, JointMotion y, JointMotion z);
  /// Metres each limited linear axis may move either way from the start.
  float LinearLimit() const { return linearLimit; }
  void SetLinearLimit(float metres);

  void SetAngularXMotion(JointMotion value);
  void SetAngularYMotion(JointMotion value);
  void SetAngularZMotion(JointMotion value);
  /// Degrees about x, `low` at most `high`, each within ±180.
  void SetAngularXLimits(float lowDegrees, float highDegrees);
  /// Degrees either way about y; held below 90 (the angles of the frame cannot tell beyond).
  void SetAngularYLimit(float degrees);
  /// Degrees either way about z, up to 180.
  void SetAngularZLimit(float degrees);

  /// The drive turns the body toward its target on every axis that is not locked, as a servo solved with the
  /// joints: each step it closes h·spring / (h·spring + damper) of the error (h the step in seconds; spring
  /// N·m/rad, damper N·m·s/rad), using at most about `maxForce` N·m per axis. A spring of 0 leaves only the
  /// damper, which brakes relative spin (joint friction); a `maxForce` of 0 turns the drive off (the default).
  void SetDrive(float spring, float damper, float maxForce);
  float DriveSpring() const { return driveSpring; }
  float DriveDamper() const { return driveDamper; }
  float DriveMaxForce() const { return driveMaxForce; }
  /// The drive's goal: the body's rotation relative to the connected body, as a turn from the pose the joint
  /// was made in about the body's own axes (identity: hold the start pose). Sets the servo targets alone and
  /// wakes the bodies when it changes; the same value again does nothing.
  const glm::quat& TargetRotation() const { return targetRotation; }
  void SetTargetRotation(const glm::quat& value);

  /// The body's angles now, in degrees about the frame's x, y and z; zero when not connected.
  glm::vec3 Angles() const;

protected:
  glm::quat LocalFrame() const override;

private:
  void Build(JointNative& made) override;
  void Apply(JointNative& made) override;
  /// Whether the drive steers toward the target (a spring and a force to use).
  bool Servoed() const;

  glm::vec3 axis{1.0f, 0.0f, 0.0f};
  glm::vec3 secondaryAxis{0.0f, 1.0f, 0.0f};
  glm::quat frame{1.0f, 0.0f, 0.0f, 0.0f};  // made from the axes when they are set: read every step by the servo
  JointMotion linear[3] = {JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
  float linearLimit = 0.0f;
  JointMotion angular[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
  float angularLow[3] = {-45.0f, -45.0f, -45.0f};
  float angularHigh[3] = {45.0f, 45.0f, 45.0f};
  float driveSpring = 0.0f;
  float driveDamper = 0.0f;
  float driveMaxForce = 0.0f;
  glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace tumble
