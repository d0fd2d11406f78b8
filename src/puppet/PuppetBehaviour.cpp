#include "puppet/PuppetBehaviour.h"

#include "puppet/Muscle.h"
#include "puppet/Puppet.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "physics/RigidBody.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tumble {

namespace {

// Settled: every muscle below these speeds for kStillTime, not before kMinLieTime after the fall.
constexpr float kStillSpeed = 0.3f;  // m/s
constexpr float kStillSpin = 2.0f;   // rad/s
constexpr float kStillTime = 0.1f;   // s
constexpr float kMinLieTime = 0.4f;  // s
// Strength comes back over this share of the get-up, pins over all of it.
constexpr float kStrengthShare = 0.4f;
constexpr float kLimpStrength = 0.02f;

float SmoothStep(float u) {
  const float t = std::fmin(std::fmax(u, 0.0f), 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void PuppetBehaviour::SetState(State value) {
  Puppet* puppet = Target();
  switch (value) {
    case State::Puppet:
      state = State::Puppet;
      stateTime = 0.0f;
      if (puppet != nullptr) puppet->SetInfluence(1.0f, 1.0f, false);
      break;
    case State::Unpinned:
      Unpin();
      break;
    case State::GetUp:
      StartGetUp();
      break;
  }
}

void PuppetBehaviour::Unpin() {
  if (state == State::Unpinned) return;
  const bool wasUp = state == State::Puppet;
  state = State::Unpinned;
  stateTime = 0.0f;
  stillTime = 0.0f;
  if (Puppet* puppet = Target()) puppet->SetInfluence(0.0f, kLimpStrength, true);
  if (wasUp) LostBalance.Raise();
}

void PuppetBehaviour::SetCollisionResistance(float newtonSeconds) {
  if (!std::isfinite(newtonSeconds) || newtonSeconds < 0.0f) {
    Log::Error("Puppet: refused collision resistance {} N·s on '{}'", newtonSeconds, Object().Name());
    return;
  }
  collisionResistance = newtonSeconds;
}

void PuppetBehaviour::SetGetUpTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    Log::Error("Puppet: refused get-up time {} s on '{}'", seconds, Object().Name());
    return;
  }
  getUpTime = seconds;
}

void PuppetBehaviour::SetMaxLieTime(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    Log::Error("Puppet: refused lying time {} s on '{}'", seconds, Object().Name());
    return;
  }
  maxLieTime = seconds;
}

void PuppetBehaviour::SetPuppet(Puppet* value) {
  chosen = value;
  if (listening) Listen();
}

void PuppetBehaviour::OnEnable() {
  listening = true;
  Listen();
}

void PuppetBehaviour::OnDisable() {
  listening = false;
  contacts.Reset();
}

void PuppetBehaviour::Listen() {
  if (Puppet* puppet = Target()) {
    contacts.Set<&PuppetBehaviour::OnMuscleContact>(*puppet, &Puppet::MuscleContact, *this);
  } else {
    contacts.Reset();
    Log::Warning("Puppet: the behaviour on '{}' has no puppet to balance", Object().Name());
  }
}

void PuppetBehaviour::OnPhysicsTick() {
  Puppet* puppet = Target();
  if (puppet == nullptr) return;
  const float dt = GetTime().DeltaTime();
  stateTime += dt;
  if (state == State::Unpinned) {
    const bool still = Settled(dt);
    if ((still && stateTime >= kMinLieTime) || stateTime >= maxLieTime) StartGetUp();
  } else if (state == State::GetUp) {
    const float u = stateTime / getUpTime;
    if (u >= 1.0f) {
      SetState(State::Puppet);
    } else {
      const float strength = kLimpStrength + (1.0f - kLimpStrength) * std::fmin(u / kStrengthShare, 1.0f);
      puppet->SetInfluence(SmoothStep(u), strength, false);
    }
  }
}

void PuppetBehaviour::OnMuscleContact(Muscle& muscle, const Contact& contact) {
  if (state != State::Puppet || contact.otherBody == nullptr || contact.pointCount == 0) return;
  float impulse = 0.0f;
  for (int i = 0; i < contact.pointCount; ++i) impulse += contact.points[static_cast<std::size_t>(i)].impulse;
  // Only a contact's first step is heard, and a fast body often first touches before the solver pushes: the
  // hit is also judged by the impulse that stops the closing speed between the two masses.
  const float closing = std::fmax(0.0f, glm::dot(contact.relativeVelocity, contact.points[0].normal));
  const float own = muscle.Body().Mass();
  const float other = contact.otherBody->IsKinematic() ? 0.0f : contact.otherBody->Mass();
  const float reduced = other > 0.0f ? own * other / (own + other) : own;
  if (std::fmax(impulse, reduced * closing) > collisionResistance) Unpin();
}

void PuppetBehaviour::StartGetUp() {
  Puppet* puppet = Target();
  state = State::GetUp;
  stateTime = 0.0f;
  if (puppet == nullptr || puppet->Muscles().empty()) return;
  const Muscle* chest = chestMuscle.empty() ? nullptr : puppet->FindMuscle(chestMuscle);
  if (chest == nullptr) chest = puppet->Muscles().front();
  faceUp = chest->Object().Forward().y > 0.0f;
  // The model stands up where the ragdoll lies: its root goes under the root muscle, keeping its height and
  // turn, so the pins pull toward a pose next to the body rather than back to where it was hit.
  if (SceneObject* root = puppet->ModelRoot()) {
    const Muscle& rootMuscle = *puppet->Muscles().front();
    const glm::vec3 shift = rootMuscle.Object().Position() - rootMuscle.TargetPosition();
    puppet->MoveModel(root->Position() + glm::vec3(shift.x, 0.0f, shift.z), root->Rotation());
  }
  puppet->SetInfluence(0.0f, kLimpStrength, false);
  GetUpStarted.Raise(faceUp);
}

bool PuppetBehaviour::Settled(float dt) {
  const Puppet* puppet = Target();
  bool still = true;
  for (const Muscle* muscle : puppet->Muscles()) {
    const RigidBody& body = muscle->Body();
    if (glm::length(body.Velocity()) > kStillSpeed || glm::length(body.AngularVelocity()) > kStillSpin) {
      still = false;
      break;
    }
  }
  stillTime = still ? stillTime + dt : 0.0f;
  return stillTime >= kStillTime;
}

Puppet* PuppetBehaviour::Target() const {
  if (Puppet* set = chosen.Get()) return set;
  return GetComponent<Puppet>();
}

}  // namespace tumble
