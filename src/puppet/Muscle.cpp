/*
 * Works out the pose a muscle should have from its bone, and passes its body's contacts and
 * ignored pushes to the owning puppet.
 */
#include "puppet/Muscle.h"

#include "puppet/Puppet.h"

namespace tumble {

glm::vec3 Muscle::TargetPosition() const {
  const SceneObject* bone = target.Get();
  // The offset is in the bone's space, so the bone's rotation turns it first. Once the bone is
  // gone the muscle's own position is the target, which leaves no error to pull on.
  return bone != nullptr ? bone->Position() + bone->Rotation() * offset : Object().Position();
}

glm::quat Muscle::TargetRotation() const {
  const SceneObject* bone = target.Get();
  return bone != nullptr ? bone->Rotation() : Object().Rotation();
}

void Muscle::OnContactBegin(const Contact& contact) {
  if (owner != nullptr) owner->MuscleContact.Raise(*this, contact);
}

void Muscle::OnContactStay(const Contact& contact) {
  if (owner != nullptr) owner->MuscleContact.Raise(*this, contact);
}

void Muscle::OnPushIgnored(RigidBody& pushed, const IgnoredPush& push) {
  // A kinematic puppet (PuppetMode::Kinematic) takes no push, as any kinematic body.
  if (owner == nullptr || !owner->IsSimplified()) return;
  // This must come first: on a body still kinematic the push would be ignored again and call this
  // handler again.
  owner->Activate(true);
  switch (push.kind) {
    case IgnoredPush::Kind::Force: pushed.AddForce(push.value, push.mode); break;
    case IgnoredPush::Kind::ForceAtPosition: pushed.AddForceAtPosition(push.value, push.point, push.mode); break;
    case IgnoredPush::Kind::Torque: pushed.AddTorque(push.value, push.mode); break;
  }
}

}  // namespace tumble
