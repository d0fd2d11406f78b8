/*
 * Gates the third-person character on its puppet's state: motion, turning and jumping pass to the
 * base class only while IsStanding holds. The behaviour is looked up once at first activation, and
 * a character without one counts as standing, so it works as a plain third-person character.
 */
#include "game/characters/CharacterPuppet.h"

#include "game/characters/CharacterRig.h"
#include "game/characters/UserControlThirdPerson.h"

#include "engine/Log.h"
#include "physics/RigidBody.h"
#include "puppet/Muscle.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

namespace tumble {

PuppetBehaviour* CharacterPuppet::puppet() const { return puppetBehaviour.Get(); }

glm::vec3 CharacterPuppet::BodyPosition() const {
  const PuppetBehaviour* behaviour = puppetBehaviour.Get();
  // Null while standing, so the ragdoll is consulted only when the puppet is down.
  const Puppet* body = behaviour != nullptr && !IsStanding() ? behaviour->Target() : nullptr;
  if (body == nullptr || body->Muscles().empty()) return Object().Position();
  return body->Muscles().front()->Object().Position();
}

bool CharacterPuppet::IsStanding() const {
  const PuppetBehaviour* behaviour = puppetBehaviour.Get();
  return behaviour == nullptr || behaviour->GetState() == PuppetBehaviour::State::Puppet;
}

void CharacterPuppet::Move(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) {
  if (!IsStanding()) {
    // The physics tick reads this same move, so until the source sets it anew the character counts
    // as standing still for friction and sliding.
    if (UserControlThirdPerson* source = userControl()) source->state.move = glm::vec3(0.0f);
    // The motion is dropped, but its time still counts: the character's root-motion velocity becomes zero.
    CharacterThirdPerson::Move(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return;
  }
  CharacterThirdPerson::Move(deltaPosition, deltaRotation);
}

void CharacterPuppet::Rotate() {
  if (IsStanding()) {
    CharacterThirdPerson::Rotate();
    return;
  }
  RotateUpAwayFromGravityTarget();
}

// The check comes first, so a refused jump leaves grounded and jumpEndTime untouched.
bool CharacterPuppet::Jump() { return IsStanding() && CharacterThirdPerson::Jump(); }

void CharacterPuppet::OnFirstActivation() {
  CharacterThirdPerson::OnFirstActivation();
  if (const CharacterRig* rig = CharacterRig::Of(Object())) {
    puppetBehaviour = rig->Behaviour();
  } else {
    const SceneObject* top = Object().Parent() != nullptr ? Object().Parent() : &Object();
    puppetBehaviour = top->GetComponentInChildren<PuppetBehaviour>();
  }
  if (!puppetBehaviour) Log::Warning("Character '{}' found no puppet behaviour under its rig", Object().Name());
  if (RigidBody* body = Body()) body->SetUseGravity(true);
}

}  // namespace tumble
