#include "puppet/Muscle.h"

#include "puppet/Puppet.h"

namespace tumble {

glm::vec3 Muscle::TargetPosition() const {
  const SceneObject* bone = target.Get();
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

}  // namespace tumble
