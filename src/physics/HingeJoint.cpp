/*
 * Implements a hinge's settings and turns them into a Bullet hinge constraint. Setters refuse bad
 * input, store what passes, and then either have the joint made again (axis) or push limits and
 * motor onto the live constraint. LocalFrame supplies the frame that Build works from, and Apply
 * writes the stored values. Bullet's angle runs the other way, so signs flip on the way in and
 * out.
 */
#include "physics/HingeJoint.h"

#include "physics/BulletWorld.h"

#include "engine/Log.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

// Bullet's hinge angle reads the turn of body A relative to body B; the connected body is A here.
constexpr float kAngleSign = -1.0f;

// The cast is unchecked: it holds because Build below makes a btHingeConstraint. The result is
// null while there is no constraint.
btHingeConstraint* Hinge(JointNative& native) { return static_cast<btHingeConstraint*>(native.constraint.get()); }

}  // namespace

void HingeJoint::SetAxis(const glm::vec3& value) {
  const float length = glm::length(value);
  // The length also catches a NaN or infinite component, and LocalFrame could not normalize a zero
  // axis.
  if (!std::isfinite(length) || length < 1e-6f) {
    Log::Error("Physics: refused hinge axis ({}, {}, {}) on '{}'", value.x, value.y, value.z, Object().Name());
    return;
  }
  axis = value;
  Remake();
}

void HingeJoint::SetUseLimits(bool value) {
  useLimits = value;
  SettingsChanged();
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
  if (!std::isfinite(minDegrees) || !std::isfinite(maxDegrees) || minDegrees > maxDegrees) {
    Log::Error("Physics: refused hinge limits {}..{} degrees on '{}'", minDegrees, maxDegrees, Object().Name());
    return;
  }
  minAngle = minDegrees;
  maxAngle = maxDegrees;
  SettingsChanged();
}

void HingeJoint::SetUseMotor(bool value) {
  useMotor = value;
  SettingsChanged();
}

void HingeJoint::SetMotor(float degreesPerSecond, float maxForce) {
  if (!std::isfinite(degreesPerSecond) || !std::isfinite(maxForce) || maxForce < 0.0f) {
    Log::Error("Physics: refused hinge motor {} deg/s, {} N·m on '{}'", degreesPerSecond, maxForce, Object().Name());
    return;
  }
  motorVelocity = degreesPerSecond;
  motorMaxForce = maxForce;
  SettingsChanged();
}

float HingeJoint::Angle() const {
  JointNative* made = Connected();
  if (made == nullptr) return 0.0f;
  btHingeConstraint& hinge = *Hinge(*made);
  return kAngleSign * glm::degrees(static_cast<float>(hinge.getHingeAngle()));
}

glm::quat HingeJoint::LocalFrame() const {
  // Bullet turns a hinge about its frame's z: x is any axis square to ours, y = axis × x.
  const glm::vec3 z = glm::normalize(axis);
  // The hint must not lie along z, or almost nothing would be left to normalize. Axis (1, 0, 0)
  // takes hint (0, 1, 0), giving x = (0, 1, 0) and y = (0, 0, 1).
  const glm::vec3 hint = std::abs(z.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec3 x = glm::normalize(hint - z * glm::dot(z, hint));
  return FrameFromAxes(x, glm::cross(z, x));
}

void HingeJoint::Build(JointNative& made) {
  made.constraint = std::make_unique<btHingeConstraint>(*made.connected, *made.own, made.frameInConnected,
                                                        made.frameInOwn, false);
}

void HingeJoint::Apply(JointNative& made) {
  btHingeConstraint& hinge = *Hinge(made);
  if (useLimits) {
    // Negating swaps the two ends: -30..90 degrees is handed to Bullet as -90..30.
    const float low = glm::radians(kAngleSign > 0.0f ? minAngle : -maxAngle);
    const float high = glm::radians(kAngleSign > 0.0f ? maxAngle : -minAngle);
    hinge.setLimit(low, high);
  } else {
    hinge.setLimit(1.0f, -1.0f);  // low above high: free
  }
  // The motor's limit is an impulse per step.
  hinge.enableAngularMotor(useMotor, kAngleSign * glm::radians(motorVelocity), motorMaxForce * made.step);
}

}  // namespace tumble
