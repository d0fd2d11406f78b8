#include "puppet/Puppet.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/ConfigurableJoint.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

// Pin gains: ω = 20 rad/s, critically damped.
constexpr float kPinSpring = 400.0f;  // s⁻²
constexpr float kPinDamper = 40.0f;   // s⁻¹
// Joint drive: a servo that closes 90 % of the error per step (less erases the drive in the solver); its
// cap per muscle is what limits it.
constexpr float kDriveSpring = 9000.0f;
constexpr float kDriveErp = 0.9f;
// A limp joint keeps this share of its strength, holding its current pose: joint friction.
constexpr float kLimpStrength = 0.02f;
constexpr float kLinearDrag = 0.05f;
constexpr float kAngularDrag = 0.1f;

bool Finite(float value) { return std::isfinite(value); }

bool Check(std::span<const MuscleDescription> muscles) {
  if (muscles.empty()) {
    Log::Error("Puppet: a description without muscles");
    return false;
  }
  for (std::size_t i = 0; i < muscles.size(); ++i) {
    const MuscleDescription& m = muscles[i];
    if (m.name.empty()) {
      Log::Error("Puppet: muscle {} has no name", i);
      return false;
    }
    if (m.target == nullptr) {
      Log::Error("Puppet: muscle '{}' has no target bone", m.name);
      return false;
    }
    if (!Finite(m.mass) || m.mass <= 0.0f || !Finite(m.strength) || m.strength < 0.0f || !Finite(m.pinWeight)) {
      Log::Error("Puppet: muscle '{}' needs a positive mass and a strength that is not negative", m.name);
      return false;
    }
    if ((i == 0) != m.parent.empty()) {
      Log::Error("Puppet: muscle '{}': the first muscle, and only it, is the root (no parent)", m.name);
      return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (muscles[j].name == m.name) {
        Log::Error("Puppet: two muscles are named '{}'", m.name);
        return false;
      }
    }
  }
  return true;
}

int IndexOf(std::span<const MuscleDescription> muscles, std::size_t before, const std::string& name) {
  for (std::size_t j = 0; j < before; ++j) {
    if (muscles[j].name == name) return static_cast<int>(j);
  }
  return -1;
}

void AddShape(SceneObject& object, const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      object.AddComponent<BoxCollider>().SetSize(shape.halfExtents * 2.0f);
      break;
    case ColliderShape::Kind::Sphere:
      object.AddComponent<SphereCollider>().SetRadius(shape.radius);
      break;
    case ColliderShape::Kind::Capsule: {
      auto& capsule = object.AddComponent<CapsuleCollider>();
      capsule.SetRadius(shape.radius);
      capsule.SetHeight(shape.height);
      capsule.SetDirection(shape.axis);
      break;
    }
  }
}

}  // namespace

bool Puppet::Build(std::span<const MuscleDescription> descriptions, SceneObject& root) {
  Clear();
  if (!Check(descriptions)) return false;
  for (std::size_t i = 1; i < descriptions.size(); ++i) {
    if (IndexOf(descriptions, i, descriptions[i].parent) < 0) {
      Log::Error("Puppet: muscle '{}' hangs from '{}', which is not listed before it", descriptions[i].name,
                 descriptions[i].parent);
      return false;
    }
  }
  modelRoot = &root;
  const float step = GetTime().FixedDeltaTime();
  muscles.reserve(descriptions.size());
  for (std::size_t i = 0; i < descriptions.size(); ++i) {
    const MuscleDescription& d = descriptions[i];
    SceneObject& part = GetScene().CreateObject(d.name, &Object());
    part.SetLayer(Object().Layer());
    part.SetPose(d.target->Position() + d.target->Rotation() * d.center, d.target->Rotation());
    AddShape(part, d.shape);
    auto& body = part.AddComponent<RigidBody>();
    body.SetMass(d.mass);
    body.SetDrag(kLinearDrag);
    body.SetAngularDrag(kAngularDrag);
    // Thin limbs of a falling body move more than their radius per step and would sink into the floor.
    body.SetDetection(CollisionDetection::Continuous);
    auto& muscle = part.AddComponent<Muscle>();
    muscle.owner = this;
    muscle.target = d.target;
    muscle.body = &body;
    muscle.pinWeight = std::clamp(d.pinWeight, 0.0f, 1.0f);
    muscle.strength = d.strength;
    muscle.offset = d.center;
    muscle.parentIndex = i == 0 ? -1 : IndexOf(descriptions, i, d.parent);
    if (muscle.parentIndex >= 0) {
      Muscle& parent = *muscles[static_cast<std::size_t>(muscle.parentIndex)];
      auto& joint = part.AddComponent<ConfigurableJoint>();
      joint.SetConnectedBody(&parent.Body());
      joint.SetAnchor(-d.center);
      joint.SetAxes(d.jointAxis, d.jointSecondaryAxis);
      joint.SetAngularXMotion(JointMotion::Limited);
      joint.SetAngularXLimits(d.flexLow, d.flexHigh);
      joint.SetAngularYMotion(d.hinge ? JointMotion::Locked : JointMotion::Limited);
      joint.SetAngularYLimit(d.twistLimit);
      joint.SetAngularZMotion(d.hinge ? JointMotion::Locked : JointMotion::Limited);
      joint.SetAngularZLimit(d.swingLimit);
      muscle.joint = &joint;
      muscle.restRelative = glm::inverse(parent.TargetRotation()) * d.target->Rotation();
    }
    muscles.push_back(&muscle);
  }
  for (std::size_t i = 0; i < muscles.size(); ++i) {
    for (std::size_t j = i + 1; j < muscles.size(); ++j) muscles[i]->Body().IgnoreCollisionWith(muscles[j]->Body());
  }
  const SceneObject& rootMuscle = muscles.front()->Object();
  const glm::quat rootInverse = glm::inverse(rootMuscle.Rotation());
  for (Muscle* muscle : muscles) {
    muscle->restPositionInRoot = rootInverse * (muscle->Object().Position() - rootMuscle.Position());
    muscle->restRotationInRoot = rootInverse * muscle->Object().Rotation();
    muscle->appliedDrive = -1.0f;
  }
  // Damper from the step so that the servo closes kDriveErp of the error per step.
  driveDamper = kDriveSpring * step * (1.0f - kDriveErp) / kDriveErp;
  historyValid = false;
  if (mode == PuppetMode::Kinematic) SetKinematic(true);
  if (mode == PuppetMode::Disabled) {
    for (Muscle* muscle : muscles) muscle->Object().SetActive(false);
  }
  return true;
}

Muscle* Puppet::FindMuscle(std::string_view name) const {
  for (Muscle* muscle : muscles) {
    if (muscle->Object().Name() == name) return muscle;
  }
  return nullptr;
}

void Puppet::SetMode(PuppetMode value) {
  if (value == mode) return;
  const PuppetMode previous = mode;
  mode = value;
  if (previous == PuppetMode::Disabled) {
    PlaceAtRestAroundRoot();
    for (Muscle* muscle : muscles) muscle->Object().SetActive(true);
  }
  if (previous == PuppetMode::Kinematic) SetKinematic(false);
  if (value == PuppetMode::Kinematic) SetKinematic(true);
  if (value == PuppetMode::Disabled) {
    for (Muscle* muscle : muscles) muscle->Object().SetActive(false);
  }
  historyValid = false;
}

void Puppet::SetPinWeight(float value) { pinWeight = Finite(value) ? std::clamp(value, 0.0f, 1.0f) : pinWeight; }

void Puppet::SetMuscleWeight(float value) {
  muscleWeight = Finite(value) ? std::clamp(value, 0.0f, 1.0f) : muscleWeight;
}

void Puppet::SetInfluence(float pins, float strength, bool isLimp) {
  pinScale = Finite(pins) ? std::clamp(pins, 0.0f, 1.0f) : pinScale;
  strengthScale = Finite(strength) ? std::clamp(strength, 0.0f, 1.0f) : strengthScale;
  limp = isLimp;
}

void Puppet::Teleport(const glm::vec3& position, const glm::quat& rotation, bool moveToTarget) {
  SceneObject* root = modelRoot.Get();
  if (root == nullptr) {
    Log::Warning("Puppet: '{}' has no animated model to teleport", Object().Name());
    return;
  }
  const glm::vec3 from = root->Position();
  const glm::quat turn = glm::normalize(rotation * glm::inverse(root->Rotation()));
  root->SetPose(position, rotation);
  for (Muscle* muscle : muscles) {
    SceneObject& part = muscle->Object();
    if (moveToTarget) {
      part.SetPose(muscle->TargetPosition(), muscle->TargetRotation());
    } else {
      part.SetPose(position + turn * (part.Position() - from), glm::normalize(turn * part.Rotation()));
    }
    if (mode == PuppetMode::Active) {
      muscle->Body().SetVelocity(glm::vec3(0.0f));
      muscle->Body().SetAngularVelocity(glm::vec3(0.0f));
    }
  }
  historyValid = false;
  Teleported.Raise();
}

void Puppet::MoveModel(const glm::vec3& position, const glm::quat& rotation) {
  SceneObject* root = modelRoot.Get();
  if (root == nullptr) return;
  root->SetPose(position, rotation);
  historyValid = false;
  Teleported.Raise();
}

void Puppet::OnEnable() { world = PhysicsWorld::Of(GetEngine()); }

void Puppet::OnPhysicsTick() {
  if (muscles.empty() || mode == PuppetMode::Disabled) return;
  const float dt = GetTime().DeltaTime();
  if (dt <= 0.0f) return;
  if (mode == PuppetMode::Kinematic) {
    for (Muscle* muscle : muscles) {
      muscle->Body().MovePosition(muscle->TargetPosition());
      muscle->Body().MoveRotation(muscle->TargetRotation());
    }
    historyValid = false;
    return;
  }
  const PhysicsWorld* physics = world.Get();
  const glm::vec3 gravity = physics != nullptr ? physics->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
  const bool isLimp = IsLimp();
  const float pins = isLimp ? 0.0f : pinWeight * pinScale;
  const float strength = isLimp ? kLimpStrength : muscleWeight * strengthScale;
  for (Muscle* muscle : muscles) {
    RigidBody& body = muscle->Body();
    const SceneObject& part = muscle->Object();
    const glm::vec3 target = muscle->TargetPosition();
    if (!historyValid) muscle->previousTarget = target;
    const float w = pins * muscle->pinWeight;
    if (w > 0.0f) {
      // Implicit PD toward the target (stable at any weight), plus the weight's share of gravity.
      const float m = body.Mass();
      const glm::vec3 error = target - part.Position();
      const glm::vec3 errorRate = (target - muscle->previousTarget) / dt - body.Velocity();
      const glm::vec3 force = w * m * (kPinSpring * (error + dt * errorRate) + kPinDamper * errorRate) /
                                  (1.0f + w * (kPinSpring * dt * dt + kPinDamper * dt)) -
                              w * m * gravity;
      body.AddForce(force);
    }
    muscle->previousTarget = target;
    ConfigurableJoint* joint = muscle->joint;
    if (joint == nullptr) continue;
    const Muscle& parent = *muscles[static_cast<std::size_t>(muscle->parentIndex)];
    const glm::quat relative = isLimp ? glm::inverse(parent.Object().Rotation()) * part.Rotation()
                                      : glm::inverse(parent.TargetRotation()) * muscle->TargetRotation();
    joint->SetTargetRotation(glm::inverse(muscle->restRelative) * relative);
    const float cap = muscle->strength * strength;
    if (cap != muscle->appliedDrive) {
      joint->SetDrive(kDriveSpring, driveDamper, cap);
      muscle->appliedDrive = cap;
    }
  }
  historyValid = true;
}

void Puppet::OnDestroy() { Clear(); }

void Puppet::Clear() {
  for (Muscle* muscle : muscles) {
    muscle->owner = nullptr;
    muscle->Object().Destroy();
  }
  muscles.clear();
  modelRoot = nullptr;
}

void Puppet::PlaceAtRestAroundRoot() {
  if (muscles.empty()) return;
  const glm::vec3 rootPosition = muscles.front()->TargetPosition();
  const glm::quat rootRotation = muscles.front()->TargetRotation();
  for (Muscle* muscle : muscles) {
    muscle->Object().SetPose(rootPosition + rootRotation * muscle->restPositionInRoot,
                             glm::normalize(rootRotation * muscle->restRotationInRoot));
  }
}

void Puppet::SetKinematic(bool value) {
  for (Muscle* muscle : muscles) {
    RigidBody& body = muscle->Body();
    body.SetKinematic(value);
    if (!value) {
      body.SetVelocity(glm::vec3(0.0f));
      body.SetAngularVelocity(glm::vec3(0.0f));
    }
  }
}

}  // namespace tumble
