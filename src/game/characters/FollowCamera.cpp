/*
 * Eases a camera in world space: the first activation stores the rest pose and the world pose, and
 * each update blends the stored world pose toward the rig's.
 */
#include "game/characters/FollowCamera.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <glm/common.hpp>

#include <cmath>

namespace tumble {

void FollowCamera::OnFirstActivation() {
  restPosition = Object().LocalPosition();
  restRotation = Object().LocalRotation();
  position = Object().Position();
  rotation = Object().Rotation();
}

void FollowCamera::OnLateTick() { UpdateTransform(GetTime().DeltaTime()); }

void FollowCamera::UpdateTransform(float deltaTime) {
  SceneObject& camera = Object();
  const SceneObject* rig = camera.Parent();
  // Written as a negation so that a NaN time step returns here too, before it reaches the stored
  // pose.
  if (rig == nullptr || !(deltaTime > 0.0f)) return;
  const glm::vec3 target = glm::vec3(rig->LocalToWorld() * glm::vec4(restPosition, 1.0f));
  const glm::quat targetRotation = rig->Rotation() * restRotation;
  // Frame-rate independent: two half frames close the same share as one whole one.
  const float share = 1.0f - std::exp(-followSpeed * deltaTime);
  // Starts from the stored pose, because the object's own has already moved with its parent.
  position = glm::mix(position, target, share);
  rotation = glm::normalize(glm::slerp(rotation, targetRotation, share));
  camera.SetPose(position, rotation);
}

}  // namespace tumble
