/*
 * Sets up the body and capsule of a character and answers two questions for subclasses: what lies
 * below, and which way gravity pulls. OnEnable must have found the physics world first; without it
 * the probe reports a miss and gravity takes a fixed strength. The rest height and centre stored
 * at first activation are the baseline from which crouching scales the capsule.
 */
#include "game/characters/CharacterBase.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "physics/CapsuleCollider.h"
#include "physics/RigidBody.h"

#include <glm/geometric.hpp>

namespace tumble {

RaycastHit CharacterBase::GetSpherecastHit() const {
  const glm::vec3 position = Object().Position();
  const glm::vec3 up = Object().Up();
  RaycastHit hit;
  hit.point = position - up * airborneThreshold;
  hit.normal = up;
  PhysicsWorld* physics = world.Get();
  if (physics == nullptr) return hit;
  RaycastHit found;
  // With the default 0.6 the sphere's centre travels from 0.6 above the position to 0.6 below it,
  // so ground slightly above the feet is found too.
  if (physics->SphereCast(position + up * airborneThreshold, spherecastRadius, -up, 2.0f * airborneThreshold, found,
                          groundLayers)) {
    return found;
  }
  return hit;
}

RigidBody* CharacterBase::Body() const { return rigidBody.Get(); }

void CharacterBase::OnEnable() { world = PhysicsWorld::Of(GetEngine()); }

void CharacterBase::OnFirstActivation() {
  capsule = GetComponent<CapsuleCollider>();
  rigidBody = GetComponent<RigidBody>();
  if (const CapsuleCollider* shape = capsule.Get()) {
    originalHeight = shape->Height();
    originalCenter = shape->Center();
  }
  if (RigidBody* body = rigidBody.Get()) body->SetConstraints(Freeze::Rotation);
}

glm::vec3 CharacterBase::GetGravity() const {
  const PhysicsWorld* physics = world.Get();
  const glm::vec3 worldGravity = physics != nullptr ? physics->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
  const SceneObject* target = gravityTarget.Get();
  if (target == nullptr) return worldGravity;
  const glm::vec3 toward = target->Position() - Object().Position();
  const float distance = glm::length(toward);
  // This close to the target there is no usable direction to divide out.
  if (distance < 1e-5f) return worldGravity;
  return toward / distance * glm::length(worldGravity);
}

}  // namespace tumble
