/*
 * Turns a character or other object into a display-only preview by editing the components in its
 * hierarchy in place. One step stops physics from moving it and removes its shadows, another
 * blackens its meshes, and a third strips a character of its behaviour and ends with the first
 * step. No state is kept between calls.
 */
#include "game/soccer/SelectionPreview.h"

#include "game/characters/ActionBase.h"
#include "game/characters/CharacterAnimationThirdPerson.h"
#include "game/characters/CharacterRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlThirdPerson.h"

#include "animation/Animator.h"
#include "engine/SceneObject.h"
#include "physics/RigidBody.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"
#include "render/MeshRenderer.h"

#include <vector>

namespace tumble {

void KeepPreviewOutOfPlay(SceneObject& preview) {
  std::vector<RigidBody*> bodies;
  preview.GetComponentsInChildren(bodies, true);
  for (RigidBody* body : bodies) body->SetKinematic(true);
  std::vector<MeshRenderer*> meshes;
  preview.GetComponentsInChildren(meshes, true);
  for (MeshRenderer* mesh : meshes) mesh->SetCastShadows(false);
}

// Changes mesh colour only; bodies and shadows stay as they were, so a silhouette that must also
// hold still needs KeepPreviewOutOfPlay as well.
void PaintSilhouette(SceneObject& preview) {
  std::vector<MeshRenderer*> meshes;
  preview.GetComponentsInChildren(meshes, true);
  for (MeshRenderer* mesh : meshes) mesh->SetColour(glm::vec3(0.0f));
}

void MakeLifelessFigure(SceneObject& preview) {
  CharacterRig* rig = preview.GetComponentInChildren<CharacterRig>(true);
  // When a rig exists its answer is final: a null puppet or animator from it skips that step
  // instead of starting a search of the children.
  Puppet* puppet = rig != nullptr ? rig->GetPuppet() : preview.GetComponentInChildren<Puppet>(true);
  Animator* animator = rig != nullptr ? rig->ModelAnimator() : preview.GetComponentInChildren<Animator>(true);
  if (animator != nullptr) animator->Play("CustomAction", 0, 0.0f);
  if (auto* behaviour = preview.GetComponentInChildren<PuppetBehaviour>(true)) behaviour->Destroy();
  if (auto* character = preview.GetComponentInChildren<CharacterThirdPerson>(true)) character->Destroy();
  if (auto* driver = preview.GetComponentInChildren<CharacterAnimationThirdPerson>(true)) driver->Destroy();
  if (auto* control = preview.GetComponentInChildren<UserControlThirdPerson>(true)) control->Destroy();
  // The character's actions go with it: they need the character they act for.
  std::vector<ActionBase*> actions;
  preview.GetComponentsInChildren(actions, true);
  for (ActionBase* action : actions) action->Destroy();
  if (puppet != nullptr) puppet->SetMode(PuppetMode::Kinematic);
  // Runs last, so the bodies end up kinematic whatever the puppet's mode change did to them.
  KeepPreviewOutOfPlay(preview);
}

}  // namespace tumble
