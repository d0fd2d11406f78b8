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
  SceneObject& model = Object();
  ResetFollow();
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
  if (smoothFollow && parent != nullptr) {
    const glm::vec3 restPosition = glm::vec3(parent->LocalToWorld() * glm::vec4(localPosition, 1.0f));
    const glm::quat restRotation = parent->Rotation() * localRotation;
    const float t = Clamp01(deltaTime * smoothFollowSpeed);
    model.SetPose(Lerp(lastPosition, restPosition, t), glm::normalize(glm::slerp(lastRotation, restRotation, t)));
  }
  ResetFollow();
}

}  // namespace tumble
