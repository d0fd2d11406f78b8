/*
 * Turns a humanoid's separate parts into a working ragdoll character and keeps them in step
 * afterwards. Creation binds the muscles to the model's bones, builds and dresses the puppet, and
 * stops the capsule colliding with its own muscles. Later, puppet events drive the rest: a get-up
 * picks an animation, and a teleport carries the character to where the model was put. Colour
 * changes are stored in the dress and painted on the puppet if there is one.
 */
#include "content/characters/HumanoidRig.h"

#include "content/characters/HumanoidMuscles.h"

#include "game/characters/CharacterAnimationBase.h"
#include "game/characters/CharacterThirdPerson.h"

#include "animation/Animator.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "physics/RigidBody.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

namespace tumble {

void HumanoidRig::OnCreation() {
  Puppet* puppet = GetPuppet();
  SceneObject* model = Model();
  if (puppet == nullptr || model == nullptr || Character() == nullptr) {
    Log::Error("Humanoid: '{}' was given no puppet, character or animated model", Object().Name());
    return;
  }
  std::vector<MuscleDescription> muscles = HumanoidMuscles(proportions);
  // Teleports are heard for the rig's whole life: a hidden character may be placed before it is shown.
  teleports.Set<&HumanoidRig::OnTeleported>(*puppet, &Puppet::Teleported, *this);
  // A missing bone stops here without trying Build, so the steps below can count on built muscles.
  if (!BindHumanoidMuscles(muscles, *model) || !puppet->Build(muscles, *model)) return;
  // The front muscle is the pelvis, because HumanoidMuscles lists the root first.
  SetRootMuscle(puppet->Muscles().front());
  DressHumanoid(*puppet, dress);
  // The capsule's body by its object: the character itself takes it only at its first activation.
  if (auto* body = Character()->Object().GetComponent<RigidBody>()) {
    for (const Muscle* muscle : puppet->Muscles()) body->IgnoreCollisionWith(muscle->Body());
  }
}

void HumanoidRig::SetColour(const glm::vec3& value) {
  dress.colour = value;
  if (Puppet* puppet = GetPuppet()) RepaintHumanoid(*puppet, dress);
}

void HumanoidRig::SetShirt(const std::optional<glm::vec3>& value) {
  dress.shirt = value;
  if (Puppet* puppet = GetPuppet()) RepaintHumanoid(*puppet, dress);
}

void HumanoidRig::OnEnable() {
  if (PuppetBehaviour* behaviour = Behaviour()) {
    getUps.Set<&HumanoidRig::OnGetUpStarted>(*behaviour, &PuppetBehaviour::GetUpStarted, *this);
  }
}

void HumanoidRig::OnDisable() { getUps.Reset(); }

// The clips are named after the side lain on: face up means lying on the back, hence GetUpBack.
void HumanoidRig::OnGetUpStarted(bool faceUp) {
  if (Animator* animator = ModelAnimator()) animator->Play(faceUp ? "GetUpBack" : "GetUpFront");
}

void HumanoidRig::OnTeleported() {
  CharacterThirdPerson* owner = Character();
  SceneObject* model = Model();
  if (owner == nullptr || model == nullptr) return;
  SceneObject* character = &owner->Object();
  // Read the model's pose before moving the character: the model is its child and would be carried
  // along. With the character at x = 0 and the model put at x = 5, the character goes to 5 and the
  // model's local offset returns to 0. Keeping the old offset would leave the model at 10.
  const glm::vec3 position = model->Position();
  const glm::quat rotation = model->Rotation();
  character->SetPose(position, rotation);
  model->SetLocalPose(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (CharacterAnimationBase* driver = model->GetComponent<CharacterAnimationBase>()) driver->ResetFollow();
  if (auto* body = character->GetComponent<RigidBody>()) {
    // Without this the capsule would carry its old speed on from the new place.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
}

}  // namespace tumble
