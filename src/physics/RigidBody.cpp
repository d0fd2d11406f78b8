#include "physics/RigidBody.h"

#include "physics/BulletWorld.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tumble {

namespace {

bool FiniteVector(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

RigidBody::~RigidBody() {
  if (world != nullptr) world->Native().RemoveBody(*this);
}

void RigidBody::OnEnable() {
  if (PhysicsWorld* found = PhysicsWorld::Of(GetEngine())) found->Native().AddBody(*this);
}

void RigidBody::OnDisable() {
  if (world != nullptr) world->Native().RemoveBody(*this);
}

BodyNative* RigidBody::Native() const {
  if (world == nullptr) return nullptr;
  world->Native().Flush();
  return native;
}

void RigidBody::Reapply() {
  if (BodyNative* body = Native()) world->Native().ApplyBodySettings(*body);
}

void RigidBody::Rebuild() {
  if (native == nullptr) return;
  native->shapeDirty = true;
  world->Native().structureDirty = true;
}

bool RigidBody::Finite(const glm::vec3& value, const char* what) const {
  if (FiniteVector(value)) return true;
  Log::Error("Physics: refused a {} with NaN or infinity on '{}'", what, Object().Name());
  return false;
}

void RigidBody::SetMass(float kilograms) {
  if (!std::isfinite(kilograms) || kilograms <= 0.0f) {
    Log::Error("Physics: refused mass {} on '{}': a body's mass must be positive", kilograms, Object().Name());
    return;
  }
  mass = kilograms;
  Rebuild();
}

void RigidBody::SetDrag(float value) {
  if (!std::isfinite(value) || value < 0.0f) {
    Log::Error("Physics: refused drag {} on '{}'", value, Object().Name());
    return;
  }
  drag = value;
  Reapply();
}

void RigidBody::SetAngularDrag(float value) {
  if (!std::isfinite(value) || value < 0.0f) {
    Log::Error("Physics: refused angular drag {} on '{}'", value, Object().Name());
    return;
  }
  angularDrag = value;
  Reapply();
}

void RigidBody::SetUseGravity(bool value) {
  useGravity = value;
  Reapply();
}

void RigidBody::SetKinematic(bool value) {
  if (kinematic == value) return;
  kinematic = value;
  Rebuild();
}

void RigidBody::SetConstraints(Freeze value) {
  constraints = value;
  Reapply();
}

void RigidBody::SetDetection(CollisionDetection value) {
  detection = value;
  Reapply();
}

glm::vec3 RigidBody::Velocity() const {
  const BodyNative* body = Native();
  return body != nullptr ? FromBullet(body->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(const glm::vec3& value) {
  if (!Finite(value, "velocity")) return;
  if (BodyNative* body = Native()) {
    body->rigid->setLinearVelocity(ToBullet(value));
    if (value != glm::vec3(0.0f)) body->rigid->activate(true);
  }
}

glm::vec3 RigidBody::AngularVelocity() const {
  const BodyNative* body = Native();
  return body != nullptr ? FromBullet(body->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& value) {
  if (!Finite(value, "angular velocity")) return;
  if (BodyNative* body = Native()) {
    body->rigid->setAngularVelocity(ToBullet(value));
    if (value != glm::vec3(0.0f)) body->rigid->activate(true);
  }
}

glm::vec3 RigidBody::PointVelocity(const glm::vec3& worldPoint) const {
  const BodyNative* body = Native();
  if (body == nullptr) return glm::vec3(0.0f);
  const btVector3 relative = ToBullet(worldPoint) - body->rigid->getCenterOfMassPosition();
  return FromBullet(body->rigid->getVelocityInLocalPoint(relative));
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!Finite(force, "force")) return;
  BodyNative* body = Native();
  if (body == nullptr || kinematic || force == glm::vec3(0.0f)) return;
  btRigidBody& rigid = *body->rigid;
  const btVector3 f = ToBullet(force);
  switch (mode) {
    case ForceMode::Force: rigid.applyCentralForce(f); break;
    case ForceMode::Acceleration: rigid.applyCentralForce(f * mass); break;
    case ForceMode::Impulse: rigid.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rigid.setLinearVelocity(rigid.getLinearVelocity() + f * rigid.getLinearFactor()); break;
  }
  rigid.activate(true);
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  if (!Finite(force, "force") || !Finite(worldPoint, "force position")) return;
  BodyNative* body = Native();
  if (body == nullptr || kinematic || force == glm::vec3(0.0f)) return;
  btRigidBody& rigid = *body->rigid;
  const btVector3 relative = ToBullet(worldPoint) - rigid.getCenterOfMassPosition();
  const btVector3 f = ToBullet(force);
  switch (mode) {
    case ForceMode::Force: rigid.applyForce(f, relative); break;
    case ForceMode::Acceleration: rigid.applyForce(f * mass, relative); break;
    case ForceMode::Impulse: rigid.applyImpulse(f, relative); break;
    case ForceMode::VelocityChange: rigid.applyImpulse(f * mass, relative); break;
  }
  rigid.activate(true);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!Finite(torque, "torque")) return;
  BodyNative* body = Native();
  if (body == nullptr || kinematic || torque == glm::vec3(0.0f)) return;
  btRigidBody& rigid = *body->rigid;
  const btVector3 t = ToBullet(torque);
  switch (mode) {
    case ForceMode::Force: rigid.applyTorque(t); break;
    case ForceMode::Acceleration: rigid.applyTorque(rigid.getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: rigid.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: rigid.setAngularVelocity(rigid.getAngularVelocity() + t * rigid.getAngularFactor()); break;
  }
  rigid.activate(true);
}

void RigidBody::AddExplosionForce(float force, const glm::vec3& origin, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || !Finite(origin, "explosion")) {
    Log::Error("Physics: refused an explosion with NaN or infinity on '{}'", Object().Name());
    return;
  }
  const glm::vec3 centre = Object().Position();
  const float distance = glm::length(centre - origin);
  if (radius <= 0.0f || distance > radius) return;
  const glm::vec3 from = origin - glm::vec3(0.0f, upwardsModifier, 0.0f);
  glm::vec3 direction = centre - from;
  const float length = glm::length(direction);
  direction = length > 1e-5f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(direction * (force * (1.0f - distance / radius)), mode);
}

void RigidBody::MovePosition(const glm::vec3& position) {
  if (!Finite(position, "position")) return;
  BodyNative* body = Native();
  if (body == nullptr) return;
  if (!kinematic) {
    Object().SetPosition(position);
    return;
  }
  const glm::quat rotation = body->hasKinematicTarget ? FromBullet(body->kinematicTarget.getRotation()) : Object().Rotation();
  body->kinematicTarget = ToBullet(position, rotation);
  body->hasKinematicTarget = true;
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
  BodyNative* body = Native();
  if (body == nullptr) return;
  if (!kinematic) {
    Object().SetRotation(rotation);
    return;
  }
  const glm::vec3 position = body->hasKinematicTarget ? FromBullet(body->kinematicTarget.getOrigin()) : Object().Position();
  body->kinematicTarget = ToBullet(position, glm::normalize(rotation));
  body->hasKinematicTarget = true;
}

bool RigidBody::IsSleeping() const {
  const BodyNative* body = Native();
  return body != nullptr && !body->rigid->isActive();
}

void RigidBody::Sleep() {
  if (BodyNative* body = Native(); body != nullptr && !kinematic) {
    body->rigid->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body->rigid->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body->rigid->setActivationState(ISLAND_SLEEPING);
  }
}

void RigidBody::WakeUp() {
  if (BodyNative* body = Native()) body->rigid->activate(true);
}

void RigidBody::IgnoreCollisionWith(RigidBody& other, bool ignore) {
  if (&other == this) return;
  const auto remember = [ignore](RigidBody& side, RigidBody& body) {
    std::erase_if(side.ignored, [&body](const Ref<RigidBody>& r) { return r.Get() == &body || !r; });
    if (ignore) side.ignored.emplace_back(body);
  };
  remember(*this, other);
  remember(other, *this);
  BodyNative* mine = Native();
  BodyNative* theirs = other.Native();
  if (mine == nullptr || theirs == nullptr || mine == theirs) return;
  mine->rigid->setIgnoreCollisionCheck(theirs->rigid.get(), ignore);
  theirs->rigid->setIgnoreCollisionCheck(mine->rigid.get(), ignore);
}

}  // namespace tumble
