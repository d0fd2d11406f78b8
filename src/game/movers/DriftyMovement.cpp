/*
 * Moves an object by a velocity of its own, kept in _overallForce, rather than by the body's.
 * MoveTo raises the accelerate flag and Stop clears it, while the trigger callbacks count ground
 * contacts. The physics tick reads both, reshapes the velocity, moves the object and turns it
 * toward the destination.
 */
#include "game/movers/DriftyMovement.h"

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "render/ParticleSystem.h"
#include "render/TrailRenderer.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tumble {

void DriftyMovement::OnFirstActivation() {
  // Copied once, so changing sideFrictionRate after the first activation has no effect on the
  // physics steps.
  _thisStageFrictionRate = sideFrictionRate;
  if (!myRigidbody) myRigidbody = GetComponent<RigidBody>();
}

void DriftyMovement::MoveTo(const glm::vec3& destination) {
  Movement::MoveTo(destination);
  const glm::vec3 position = Object().Position();
  if (active && !VectorsEqual(toGo, position) && !VectorsEqual(destination, position)) _isAccelerate = true;
}

void DriftyMovement::Stop() {
  Movement::Stop();
  _isAccelerate = false;
}

Routine DriftyMovement::Moving() {
  // The routine only stays alive; the motion itself happens in OnPhysicsTick.
  for (;;) co_await NextFrame{};
}

void DriftyMovement::ResetPhysics() {
  if (RigidBody* body = myRigidbody.Get()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  Object().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

bool DriftyMovement::CountsAsGround(const Collider& trigger) const { return &trigger.Object() != &Object(); }

void DriftyMovement::OnTriggerBegin(Collider& trigger, Collider& /*other*/) {
  if (CountsAsGround(trigger)) ++groundTouched;
}

void DriftyMovement::OnTriggerEnd(Collider& trigger, Collider& /*other*/) {
  // Held at zero, so an end without a counted begin cannot leave a debt that hides later contacts.
  if (CountsAsGround(trigger)) groundTouched = std::max(0, groundTouched - 1);
}

void DriftyMovement::OnPhysicsTick() {
  if (!active) return;
  const float h = GetTime().FixedDeltaTime();
  const bool driving = groundTouched >= kDrivingContacts;
  if (driving) {
    forward = Object().Forward();
    right = Object().Right();
  } else {
    // In the air there is no steering frame: it keeps going the way it went.
    forward = Normalize(_overallForce);
    right = glm::vec3(0.0f);
  }
  const glm::vec3 to = toGo - Object().Position();
  // The old velocity is split along the current axes, which makes the drift: after a quarter turn,
  // 10 m/s forward becomes 10 m/s sideways and must decay.
  float f = glm::dot(_overallForce, forward);
  float s = glm::dot(_overallForce, right);
  f = driving && _isAccelerate ? std::min(f + h * sAcc, sForwardSpeedCap) : MoveTowards(f, 0.0f, h * _thisStageFrictionRate);
  // At a rate of 5 and a step of 0.02 s, each step takes off 0.1 m/s.
  s = MoveTowards(s, 0.0f, h * _thisStageFrictionRate);
  _overallForce = forward * f + right * s;

  // The two contact limits differ: with the default of 4, three contacts let it drive but leave
  // gravity on.
  if (RigidBody* body = myRigidbody.Get()) body->SetUseGravity(!(_isAccelerate && IsOnTheGround()));

  if (driving && _isAccelerate) {
    // The facing snaps to the destination; the velocity follows through the friction of later steps.
    const float turn = Angle(forward, to) * (glm::dot(to, right) >= 0.0f ? 1.0f : -1.0f);
    glm::vec3 angles = EulerAngles(Object().Rotation());
    // Only yaw changes; pitch and roll stay as they were. The new facing shapes the velocity from
    // the next step.
    angles.y += turn;
    Object().SetRotation(Euler(angles));
  }
  // The recorded heading is the way it last went (a drift goes partly sideways), as a formation expects.
  if (const glm::vec3 going = Normalize(_overallForce); going != glm::vec3(0.0f)) localForward = going;
  Object().SetPosition(Object().Position() + _overallForce * h);
  ShowGroundEffects(IsOnTheGround());
}

void DriftyMovement::ShowGroundEffects(bool onTheGround) {
  for (const Ref<TrailRenderer>& trail : TrailRenderers) {
    if (TrailRenderer* renderer = trail.Get()) renderer->SetEmitting(onTheGround);
  }
  for (const Ref<ParticleSystem>& smoke : Smokes) {
    ParticleSystem* emitter = smoke.Get();
    // Acts only on a change, so a playing emitter is not started again each step.
    if (emitter == nullptr || emitter->IsPlaying() == onTheGround) continue;
    onTheGround ? emitter->Play() : emitter->Stop();
  }
}

}  // namespace tumble
