#include "game/characters/CharacterPuppet.h"

#include "game/characters/UserControlThirdPerson.h"

#include "engine/Log.h"
#include "puppet/PuppetBehaviour.h"

namespace tumble {

PuppetBehaviour* CharacterPuppet::puppet() const { return puppetBehaviour.Get(); }

void CharacterPuppet::Move(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) {
  const PuppetBehaviour* behaviour = puppetBehaviour.Get();
  if (behaviour != nullptr && behaviour->GetState() != PuppetBehaviour::State::Puppet) {
    if (UserControlThirdPerson* source = userControl()) source->state.move = glm::vec3(0.0f);
    return;
  }
  CharacterThirdPerson::Move(deltaPosition, deltaRotation);
}

void CharacterPuppet::OnFirstActivation() {
  CharacterThirdPerson::OnFirstActivation();
  const SceneObject* rigRoot = Object().Parent() != nullptr ? Object().Parent() : &Object();
  puppetBehaviour = rigRoot->GetComponentInChildren<PuppetBehaviour>();
  if (!puppetBehaviour) Log::Warning("Character '{}' found no puppet behaviour under its rig", Object().Name());
}

}  // namespace tumble
