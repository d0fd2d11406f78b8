#include "content/characters/HumanoidRig.h"

#include "content/characters/HumanoidMuscles.h"

#include "game/characters/CharacterAnimationBase.h"

#include "animation/Animator.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "physics/RigidBody.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

namespace tumble {

PuppetBehaviour* HumanoidRig::Behaviour() const {
  const SceneObject* holder = Object().Child(0);
  const SceneObject* behaviourObject = holder != nullptr ? holder->Child(0) : nullptr;
  return behaviourObject != nullptr ? behaviourObject->GetComponent<PuppetBehaviour>() : nullptr;
}

Puppet* HumanoidRig::GetPuppet() const {
  const SceneObject* holder = Object().Child(1);
  return holder != nullptr ? holder->GetComponent<Puppet>() : nullptr;
}

SceneObject* HumanoidRig::Character() const { return Object().Child(2); }

RigidBody* HumanoidRig::CharacterBody() const {
  const SceneObject* character = Character();
  return character != nullptr ? character->GetComponent<RigidBody>() : nullptr;
}

SceneObject* HumanoidRig::Model() const {
  const SceneObject* character = Character();
  return character != nullptr ? character->FindChild("Model") : nullptr;
}

Animator* HumanoidRig::ModelAnimator() const {
  const SceneObject* model = Model();
  return model != nullptr ? model->GetComponent<Animator>() : nullptr;
}

void HumanoidRig::OnCreation() {
  Puppet* puppet = GetPuppet();
  SceneObject* model = Model();
  if (puppet == nullptr || model == nullptr) {
    Log::Error("Humanoid: '{}' is not laid out as a humanoid rig", Object().Name());
    return;
  }
  std::vector<MuscleDescription> muscles = HumanoidMuscles(proportions);
  // Teleports are heard for the rig's whole life: a hidden character may be placed before it is shown.
  listenedPuppet = puppet;
  puppet->Teleported.Subscribe<&HumanoidRig::OnTeleported>(*this);
  if (!BindHumanoidMuscles(muscles, *model) || !puppet->Build(muscles, *model)) return;
  DressHumanoid(*puppet, dress);
  if (RigidBody* body = CharacterBody()) {
    for (const Muscle* muscle : puppet->Muscles()) body->IgnoreCollisionWith(muscle->Body());
  }
}

void HumanoidRig::SetColour(const glm::vec3& value) {
  dress.colour = value;
  if (Puppet* puppet = GetPuppet()) RepaintHumanoid(*puppet, dress);
}

void HumanoidRig::OnEnable() {
  listenedBehaviour = Behaviour();
  if (PuppetBehaviour* behaviour = listenedBehaviour.Get()) {
    behaviour->GetUpStarted.Subscribe<&HumanoidRig::OnGetUpStarted>(*this);
  }
}

void HumanoidRig::OnDisable() {
  if (PuppetBehaviour* behaviour = listenedBehaviour.Get()) {
    behaviour->GetUpStarted.Unsubscribe<&HumanoidRig::OnGetUpStarted>(*this);
  }
  listenedBehaviour.Reset();
}

void HumanoidRig::OnDestroy() {
  if (Puppet* puppet = listenedPuppet.Get()) puppet->Teleported.Unsubscribe<&HumanoidRig::OnTeleported>(*this);
  listenedPuppet.Reset();
}

void HumanoidRig::OnGetUpStarted(bool faceUp) {
  if (Animator* animator = ModelAnimator()) animator->Play(faceUp ? "GetUpBack" : "GetUpFront");
}

void HumanoidRig::OnTeleported() {
  SceneObject* character = Character();
  SceneObject* model = Model();
  if (character == nullptr || model == nullptr) return;
  const glm::vec3 position = model->Position();
  const glm::quat rotation = model->Rotation();
  character->SetPose(position, rotation);
  model->SetLocalPose(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (CharacterAnimationBase* driver = model->GetComponent<CharacterAnimationBase>()) driver->ResetFollow();
  if (RigidBody* body = CharacterBody()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
}

}  // namespace tumble
