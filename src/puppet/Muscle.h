#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "physics/Contact.h"
#include "physics/RigidBody.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tumble {

class ConfigurableJoint;
class Puppet;

/// One simulated part of a puppet, on its own object (made by `Puppet::Build`): a rigid body and collider
/// there, a joint to its parent muscle (none on the root) and the bone it follows. Its object's pose is the
/// bone's pose moved by the shape's centre, so the body's centre of mass sits in the shape.
class Muscle : public Component, public ContactListener {
public:
  /// The bone it follows, or nullptr once that bone is gone.
  SceneObject* Target() const { return target.Get(); }
  /// The body; valid while the muscle lives.
  RigidBody& Body() const { return *body; }
  /// The joint to the parent muscle; nullptr on the root muscle.
  ConfigurableJoint* JointToParent() const { return joint; }
  /// Index of the parent in `Puppet::Muscles()`, −1 for the root.
  int ParentIndex() const { return parentIndex; }
  /// Share of the puppet's pin weight, 0..1.
  float PinWeight() const { return pinWeight; }
  /// N·m of the joint drive at full strength.
  float Strength() const { return strength; }
  /// The shape's centre in the bone's space: the muscle's pose is the bone's pose moved by it.
  const glm::vec3& Offset() const { return offset; }
  /// World position the muscle's object should have for its bone's current pose.
  glm::vec3 TargetPosition() const;
  /// World rotation the muscle's object should have (the bone's).
  glm::quat TargetRotation() const;

  void OnContactBegin(const Contact& contact) override;
  /// A harder push on a contact that already touches is a hit too, so the muscle hears every step.
  void OnContactStay(const Contact& contact) override;
  bool WantsContactStay() const override { return true; }

private:
  friend class Puppet;

  /// A push its body ignored while the puppet's level of detail held it kinematic: the puppet goes active and
  /// the push is given again.
  void OnPushIgnored(RigidBody& pushed, const IgnoredPush& push);

  Puppet* owner = nullptr;
  Ref<SceneObject> target;
  RigidBody* body = nullptr;
  ConfigurableJoint* joint = nullptr;
  int parentIndex = -1;
  float pinWeight = 1.0f;
  float strength = 0.0f;
  glm::vec3 offset{0.0f};
  glm::quat restRelative{1.0f, 0.0f, 0.0f, 0.0f};   // rotation relative to the parent when the joint was made
  glm::vec3 restPositionInRoot{0.0f};                // pose relative to the root muscle at build
  glm::quat restRotationInRoot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 previousTarget{0.0f};                    // target position at the last step, for its velocity
  glm::quat previousTargetRotation{1.0f, 0.0f, 0.0f, 0.0f};  // and rotation
  float appliedDrive = -1.0f;                        // drive cap last pushed to the joint
  float reach = 0.0f;                                // metres from its origin to the farthest point of its shape
  glm::vec3 heldOffset{0.0f};                        // going kinematic: its lag behind the target, in the target's frame
  glm::quat heldTurn{1.0f, 0.0f, 0.0f, 0.0f};        // the same for its rotation
  Subscription<RigidBody, RigidBody&, const IgnoredPush&> pushes;  // its body's ignored pushes
};

}  // namespace tumble
