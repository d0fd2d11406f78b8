/*
 * Eases a model's world pose toward its rest pose under the parent object. First activation
 * records that rest pose; afterwards either the late tick or the physics tick, chosen by
 * animatePhysics, runs SmoothFollow. Each follow starts from the world pose stored by the last
 * one, because a moving parent carries the model along in between.
 */
#include "game/characters/CharacterAnimationBase.h"

#include "game/characters/CharacterBase.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <glm/mat4x4.hpp>

namespace tumble {

glm::vec3 CharacterAnimationBase::GetPivotPoint() const { return Object().Position(); }

void CharacterAnimationBase::ResetFollow() {
  lastPosition = Object().Position();
  lastRotation = Object().Rotation();
}

void CharacterAnimationBase::OnFirstActivation() {
  animator = GetComponent<Animator>();
  SceneObject& model = Object();
  ResetFollow();
  // Has to be read before the first follow, which rewrites the local pose.
  localPosition = model.LocalPosition();
  localRotation = model.LocalRotation();
  const SceneObject* parent = model.Parent();
  if (parent == nullptr || parent->GetComponent<CharacterBase>() == nullptr) {
    Log::Warning("Animation controllers should be parented to character controllers!");
  }
}

void CharacterAnimationBase::OnLateTick() {
  if (!animatePhysics) SmoothFollow(GetTime().DeltaTime());
}

void CharacterAnimationBase::OnPhysicsTick() {
  if (animatePhysics) SmoothFollow(GetTime().DeltaTime());
}

void CharacterAnimationBase::SmoothFollow(float deltaTime) {
  SceneObject& model = Object();
  const SceneObject* parent = model.Parent();
  const Animator* bones = animator.Get();
  // Unseen, the place spares the character's world matrix and its inverse: thousands of chicks a frame.
  const bool placeSeen = bones == nullptr || bones->PosedBones();
  if (smoothFollow && parent != nullptr) {
    const glm::quat restRotation = parent->Rotation() * localRotation;
    // At speed 20, a step of 1/60 s closes a third of the gap; one of 0.1 s gives 2, clamped to 1,
    // and lands on the rest pose without overshooting.
    const float t = Clamp01(deltaTime * smoothFollowSpeed);
    const glm::quat rotation = glm::normalize(glm::slerp(lastRotation, restRotation, t));
    if (placeSeen) {
      if (placeHeld) lastPosition = model.Position();  // eases on from the rest place it was held at
      const glm::vec3 restPosition = glm::vec3(parent->LocalToWorld() * glm::vec4(localPosition, 1.0f));
      model.SetPose(Lerp(lastPosition, restPosition, t), rotation);
    } else {
      model.SetLocalPose(localPosition, glm::inverse(parent->Rotation()) * rotation);  // the turn as SetPose makes it
    }
  }
  placeHeld = !placeSeen;
  // Recorded even with smoothFollow off, so switching it on eases from the current pose. While
  // unseen, lastPosition goes stale; placeHeld tells the next seen follow to refresh it.
  if (placeSeen) ResetFollow();
  else lastRotation = model.Rotation();
}

}  // namespace tumble
