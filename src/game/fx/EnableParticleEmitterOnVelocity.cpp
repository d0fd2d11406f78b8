/*
 * Switches a particle emitter on and off by comparing the body's squared speed with a threshold
 * every frame. Creation finds the body and stops the emitter, and first activation then checks
 * both references.
 */
#include "game/fx/EnableParticleEmitterOnVelocity.h"

#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"
#include "physics/RigidBody.h"
#include "render/ParticleSystem.h"

#include <glm/geometric.hpp>

namespace tumble {

void EnableParticleEmitterOnVelocity::OnCreation() {
  myRigidBody = GetComponent<RigidBody>();
  if (ParticleSystem* emitter = particle.Get()) emitter->Stop();
}

void EnableParticleEmitterOnVelocity::OnFirstActivation() {
  CheckRequiredReferences(*this, "EnableParticleEmitterOnVelocity",
                          {{"particle", particle}, {"myRigidBody", myRigidBody}});
}

void EnableParticleEmitterOnVelocity::OnFrameTick() {
  ParticleSystem* emitter = particle.Get();
  const RigidBody* body = myRigidBody.Get();
  if (emitter == nullptr || body == nullptr) return;
  // Comparing squares avoids a root. The test is strict: (6, 0, 8) gives exactly 100 and leaves
  // the emitter stopped.
  const glm::vec3 velocity = body->Velocity();
  // Play and Stop change nothing on a system already so.
  if (glm::dot(velocity, velocity) > kSquaredSpeed) {
    emitter->Play();
  } else {
    emitter->Stop();
  }
}

}  // namespace tumble
