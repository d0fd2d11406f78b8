#include "physics/ConfigurableJoint.h"

#include "physics/BulletWorld.h"

#include "engine/Log.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

// The spring-2 constraint reads a turn of the body by +θ about a frame axis as −θ (measured): its limits and
// angles take this sign. Servo targets come from its own Euler reading and need none.
constexpr float kAngleSign = -1.0f;
// Servo speed cap, rad/s: high enough that the spring and damper alone set how fast the error closes.
constexpr float kServoSpeed = 1000.0f;
constexpr float kMaxYLimit = 89.0f;

btGeneric6DofSpring2Constraint* Six(JointNative& native) {
  return static_cast<btGeneric6DofSpring2Constraint*>(native.constraint.get());
}

/// The drive's target as the body's turn in the joint frame `frame` (Fᵀ·T·F), as the constraint's x-y-z angles.
btVector3 ServoAngles(const glm::quat& frame, const glm::quat& targetRotation) {
  const glm::quat inFrame = glm::inverse(frame) * targetRotation * frame;
  btVector3 target;
  btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBullet(inFrame)), target);
  return target;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void ConfigurableJoint::SetAxes(const glm::vec3& primary, const glm::vec3& secondary) {
  if (!Finite(primary) || !Finite(secondary) || glm::length(primary) < 1e-6f || glm::length(secondary) < 1e-6f) {
    Log::Error("Physics: refused joint axes on '{}': each needs a finite, non-zero length", Object().Name());
    return;
  }
  axis = primary;
  secondaryAxis = secondary;
  frame = FrameFromAxes(axis, secondaryAxis);
  Remake();
}

void ConfigurableJoint::SetLinearMotion(JointMotion x, JointMotion y, JointMotion z) {
  linear[0] = x, linear[1] = y, linear[2] = z;
  SettingsChanged();
}

void ConfigurableJoint::SetLinearLimit(float metres) {
  if (!std::isfinite(metres) || metres < 0.0f) {
    Log::Error("Physics: refused linear limit {} m on '{}'", metres, Object().Name());
    return;
  }
  linearLimit = metres;
  SettingsChanged();
}

void ConfigurableJoint::SetAngularXMotion(JointMotion value) {
  angular[0] = value;
  SettingsChanged();
}

void ConfigurableJoint::SetAngularYMotion(JointMotion value) {
  angular[1] = value;
  SettingsChanged();
}

void ConfigurableJoint::SetAngularZMotion(JointMotion value) {
  angular[2] = value;
  SettingsChanged();
}

void ConfigurableJoint::SetAngularXLimits(float lowDegrees, float highDegrees) {
  if (!std::isfinite(lowDegrees) || !std::isfinite(highDegrees) || lowDegrees > highDegrees) {
    Log::Error("Physics: refused x limits {}..{} degrees on '{}'", lowDegrees, highDegrees, Object().Name());
    return;
  }
  angularLow[0] = std::max(lowDegrees, -180.0f);
  angularHigh[0] = std::min(highDegrees, 180.0f);
  SettingsChanged();
}

void ConfigurableJoint::SetAngularYLimit(float degrees) {
  if (!std::isfinite(degrees) || degrees < 0.0f) {
    Log::Error("Physics: refused y limit {} degrees on '{}'", degrees, Object().Name());
    return;
  }
  angularLow[1] = -std::min(degrees, kMaxYLimit);
  angularHigh[1] = std::min(degrees, kMaxYLimit);
  SettingsChanged();
}

void ConfigurableJoint::SetAngularZLimit(float degrees) {
  if (!std::isfinite(degrees) || degrees < 0.0f) {
    Log::Error("Physics: refused z limit {} degrees on '{}'", degrees, Object().Name());
    return;
  }
  angularLow[2] = -std::min(degrees, 180.0f);
  angularHigh[2] = std::min(degrees, 180.0f);
  SettingsChanged();
}

void ConfigurableJoint::SetDrive(float spring, float damper, float maxForce) {
  if (!std::isfinite(spring) || !std::isfinite(damper) || !std::isfinite(maxForce) || spring < 0.0f ||
      damper < 0.0f || maxForce < 0.0f) {
    Log::Error("Physics: refused drive {}, {}, {} on '{}': each must be finite and not negative", spring, damper,
               maxForce, Object().Name());
    return;
  }
  driveSpring = spring;
  driveDamper = damper;
  driveMaxForce = maxForce;
  SettingsChanged();
}

void ConfigurableJoint::SetTargetRotation(const glm::quat& value) {
  const float length = glm::length(value);
  if (!std::isfinite(length) || length < 1e-6f) {
    Log::Error("Physics: refused a target rotation of no length on '{}'", Object().Name());
    return;
  }
  const glm::quat normalised = value / length;
  if (normalised == targetRotation) return;
  targetRotation = normalised;
  // Called every step by a puppet: only the servo targets change, so the limits and motors stay as applied.
  JointNative* made = Connected();
  if (made == nullptr) return;
  if (!Servoed()) return;  // without a spring the target steers nothing
  btGeneric6DofSpring2Constraint& six = *Six(*made);
  const btVector3 target = ServoAngles(LocalFrame(), targetRotation);
  for (int i = 0; i < 3; ++i) {
    if (angular[static_cast<std::size_t>(i)] != JointMotion::Locked) six.setServoTarget(3 + i, target[i]);
  }
  WakeBodies(*made);
}

bool ConfigurableJoint::Servoed() const { return driveMaxForce > 0.0f && driveSpring > 0.0f; }

glm::vec3 ConfigurableJoint::Angles() const {
  JointNative* made = Connected();
  if (made == nullptr) return glm::vec3(0.0f);
  btGeneric6DofSpring2Constraint& six = *Six(*made);
  six.calculateTransforms();
  return glm::degrees(kAngleSign * glm::vec3(six.getAngle(0), six.getAngle(1), six.getAngle(2)));
}

glm::quat ConfigurableJoint::LocalFrame() const { return frame; }

void ConfigurableJoint::Build(JointNative& made) {
  made.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*made.connected, *made.own,
                                                                     made.frameInConnected, made.frameInOwn);
}

void ConfigurableJoint::Apply(JointNative& made) {
  btGeneric6DofSpring2Constraint& six = *Six(made);
  // Bullet's convention for a range: low = high locks, low > high frees.
  btVector3 linearLow, linearHigh;
  for (int i = 0; i < 3; ++i) {
    const JointMotion motion = linear[i];
    linearLow[i] = motion == JointMotion::Free ? 1.0f : motion == JointMotion::Limited ? -linearLimit : 0.0f;
    linearHigh[i] = motion == JointMotion::Free ? -1.0f : motion == JointMotion::Limited ? linearLimit : 0.0f;
  }
  six.setLinearLowerLimit(linearLow);
  six.setLinearUpperLimit(linearHigh);

  btVector3 angularLowRad, angularHighRad;
  for (int i = 0; i < 3; ++i) {
    const JointMotion motion = angular[static_cast<std::size_t>(i)];
    const float low = glm::radians(kAngleSign > 0.0f ? angularLow[i] : -angularHigh[i]);
    const float high = glm::radians(kAngleSign > 0.0f ? angularHigh[i] : -angularLow[i]);
    angularLowRad[i] = motion == JointMotion::Free ? 1.0f : motion == JointMotion::Limited ? low : 0.0f;
    angularHighRad[i] = motion == JointMotion::Free ? -1.0f : motion == JointMotion::Limited ? high : 0.0f;
  }
  six.setAngularLowerLimit(angularLowRad);
  six.setAngularUpperLimit(angularHighRad);

  const btVector3 target = ServoAngles(LocalFrame(), targetRotation);

  // The servo closes the share ERP = h·k / (h·k + c) of the error per step. A matching CFM of 1 / (h·(h·k + c))
  // for a true spring-damper made a soft spring blow up on this Bullet, so the row stays rigid.
  const float h = made.step;
  const float stiff = h * driveSpring + driveDamper;
  const bool drive = driveMaxForce > 0.0f && stiff > 0.0f;
  for (int i = 0; i < 3; ++i) {
    const int index = 3 + i;
    const bool driven = drive && angular[static_cast<std::size_t>(i)] != JointMotion::Locked;
    six.enableMotor(index, driven);
    if (!driven) continue;
    const bool servo = driveSpring > 0.0f;
    six.setServo(index, servo);
    six.setServoTarget(index, target[i]);
    six.setTargetVelocity(index, servo ? kServoSpeed : 0.0f);
    six.setMaxMotorForce(index, driveMaxForce);
    six.setParam(BT_CONSTRAINT_ERP, servo ? h * driveSpring / stiff : 0.0f, index);
  }
}

}  // namespace tumble
