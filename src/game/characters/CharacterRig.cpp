/*
 * Keeps handles to a character's parts and resolves them on request, so callers must be ready for
 * nullptr. Model and RootBody hold nothing of their own: they are derived from the animator and
 * the root muscle and vanish with them.
 */
#include "game/characters/CharacterRig.h"

#include "game/characters/CharacterThirdPerson.h"

#include "animation/Animator.h"
#include "engine/SceneObject.h"
#include "physics/RigidBody.h"
#include "puppet/Muscle.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

namespace tumble {

void CharacterRig::SetParts(const Parts& parts) {
  // All four handles are replaced together, so a null in parts clears what was set before; the
  // root muscle has its own setter and is kept.
  behaviourPart = parts.behaviour;
  puppetPart = parts.puppet;
  characterPart = parts.character;
  animatorPart = parts.animator;
}

void CharacterRig::SetRootMuscle(Muscle* muscle) { rootMusclePart = muscle; }

PuppetBehaviour* CharacterRig::Behaviour() const { return behaviourPart.Get(); }

Puppet* CharacterRig::GetPuppet() const { return puppetPart.Get(); }

Muscle* CharacterRig::RootMuscle() const { return rootMusclePart.Get(); }

CharacterThirdPerson* CharacterRig::Character() const { return characterPart.Get(); }

Animator* CharacterRig::ModelAnimator() const { return animatorPart.Get(); }

SceneObject* CharacterRig::Model() const {
  const Animator* model = animatorPart.Get();
  return model != nullptr ? &model->Object() : nullptr;
}

RigidBody* CharacterRig::RootBody() const {
  const Muscle* muscle = rootMusclePart.Get();
  return muscle != nullptr ? &muscle->Body() : nullptr;
}

CharacterRig* CharacterRig::Of(const SceneObject& object) { return object.GetComponentInParent<CharacterRig>(); }

void CharacterRig::SetShown(bool shown) { Object().SetActive(shown); }

}  // namespace tumble
