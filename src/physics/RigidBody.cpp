/*
 * Lets game code set and push one simulated body whether or not its Bullet body exists yet.
 * Enabling registers the body with the physics world, which owns the record behind `native`.
 * Velocities go straight to Bullet once the body is built, and into `pending` before that; forces
 * also wait in `pending` while a rebuild is queued. Out of the world, settings are still stored
 * but pushes are dropped. Changes of mass or kind are only flagged and queued here, and the next
 * sync carries them out.
 */
#include "physics/RigidBody.h"

#include "physics/BulletWorld.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

bool FiniteVector(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

RigidBody::~RigidBody() {
  // The world's native side was given this object by reference in OnEnable, so a body still in the
  // world must leave it before its memory goes.
  if (world != nullptr) world->Native().RemoveBody(*this);
}

void RigidBody::OnEnable() {
  // Without a physics world the body stays out: `native` remains null, pushes do nothing and
  // velocities read as zero.
  if (PhysicsWorld* found = PhysicsWorld::Of(GetEngine())) found->Native().AddBody(*this);
}

void RigidBody::OnDisable() {
  if (world != nullptr) world->Native().RemoveBody(*this);
}

// A record can exist before its Bullet body does. Between joining the world and the first sync
// `native` is set but `rigid` is empty, and that state counts as not built.
BodyNative* RigidBody::Built() const { return native != nullptr && native->rigid ? native : nullptr; }

// Stricter than Built(), for calls whose result depends on Bullet's mass and inertia. If the mass
// was just changed from 1 to 2 kg, Bullet still divides by 1 until the sync, so an impulse of 4
// N·s applied now would give 4 m/s instead of 2.
BodyNative* RigidBody::Settled() const {
  BodyNative* body = Built();
  return body != nullptr && !body->shapeDirty && !body->retype ? body : nullptr;
}

void RigidBody::Reapply() {
  // A body built or rebuilt at the next sync takes every setting then.
  if (BodyNative* body = Settled()) world->Native().ApplyBodySettings(*body);
}

void RigidBody::Retype() {
  if (native == nullptr) return;
  // From here until the sync Settled() returns nullptr, which sends forces to `pending` and makes
  // Reapply() leave the settings to the rebuild.
  native->retype = true;
  world->Native().QueueBody(*native);
}

bool RigidBody::Finite(const glm::vec3& value, const char* what) const {
  if (FiniteVector(value)) return true;
  Log::Error("Physics: refused a {} with NaN or infinity on '{}'", what, Object().Name());
  return false;
}

void RigidBody::SetMass(float kilograms) {
  // The finite test is needed beside the comparison, because NaN <= 0 is false and would get
  // through. Zero is refused too, since Bullet takes a mass of 0 to mean a static body.
  if (!std::isfinite(kilograms) || kilograms <= 0.0f) {
    Log::Error("Physics: refused mass {} on '{}': a body's mass must be positive", kilograms, Object().Name());
    return;
  }
  mass = kilograms;
  Retype();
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
  // Setting the same kind again must not queue a rebuild, which would hold back forces until the
  // next sync for nothing.
  if (kinematic == value) return;
  kinematic = value;
  Retype();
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
  if (const BodyNative* body = Built()) return FromBullet(body->rigid->getLinearVelocity());
  return native != nullptr ? native->pending.velocity : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(const glm::vec3& value) {
  if (!Finite(value, "velocity")) return;
  if (BodyNative* body = Built()) {
    body->rigid->setLinearVelocity(ToBullet(value));
    // Bullet does not wake a sleeping body when its velocity is set, so the new motion would not
    // show. A zero velocity leaves a sleeper asleep.
    if (value != glm::vec3(0.0f)) body->rigid->activate(true);
  } else if (native != nullptr) {
    native->pending.velocity = value;
  }
}

glm::vec3 RigidBody::AngularVelocity() const {
  if (const BodyNative* body = Built()) return FromBullet(body->rigid->getAngularVelocity());
  return native != nullptr ? native->pending.spin : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& value) {
  if (!Finite(value, "angular velocity")) return;
  if (BodyNative* body = Built()) {
    body->rigid->setAngularVelocity(ToBullet(value));
    if (value != glm::vec3(0.0f)) body->rigid->activate(true);
  } else if (native != nullptr) {
    native->pending.spin = value;
  }
}

glm::vec3 RigidBody::PointVelocity(const glm::vec3& worldPoint) const {
  if (const BodyNative* body = Built()) {
    // Despite its name, Bullet's call wants the offset from the centre of mass along world axes,
    // and returns the linear velocity plus spin × offset.
    const btVector3 relative = ToBullet(worldPoint) - body->rigid->getCenterOfMassPosition();
    return FromBullet(body->rigid->getVelocityInLocalPoint(relative));
  }
  if (native == nullptr) return glm::vec3(0.0f);
  // The same sum for a body not built yet, with the object's origin as its centre of mass. A spin
  // of (0, 0, 2) adds (0, 2, 0) at a point 1 m along x.
  return native->pending.velocity + glm::cross(native->pending.spin, worldPoint - Object().Position());
}

glm::vec3 RigidBody::CentreOfMass() const {
  const BodyNative* body = Built();
  return body != nullptr ? FromBullet(body->rigid->getCenterOfMassPosition()) : Object().Position();
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!Finite(force, "force")) return;
  // A zero force returns before the kinematic test and before activation, so it neither raises
  // PushIgnored nor wakes a sleeper.
  if (native == nullptr || force == glm::vec3(0.0f)) return;
  if (kinematic) {
    // Nothing is kept for later. A listener that makes the body dynamic has to give the push
    // again, and that push then goes to `pending`, because the change of kind leaves the body
    // unsettled until the sync.
    PushIgnored.Raise(*this, IgnoredPush{IgnoredPush::Kind::Force, force, glm::vec3(0.0f), mode});
    return;
  }
  const btVector3 f = ToBullet(force);
  if (BodyNative* body = Settled()) {
    btRigidBody& rigid = *body->rigid;
    switch (mode) {
      case ForceMode::Force: rigid.applyCentralForce(f); break;
      // Multiplying by the mass cancels Bullet's division by it: 3 m/s² on a 2 kg body is passed
      // as 6 N.
      case ForceMode::Acceleration: rigid.applyCentralForce(f * mass); break;
      case ForceMode::Impulse: rigid.applyCentralImpulse(f); break;
      // Setting a velocity bypasses the linear factor that Bullet applies to forces and impulses,
      // so it is applied here to keep frozen axes still.
      case ForceMode::VelocityChange: rigid.setLinearVelocity(rigid.getLinearVelocity() + f * rigid.getLinearFactor()); break;
    }
    // Bullet's apply calls do not wake a sleeping body by themselves.
    rigid.activate(true);
    return;
  }
  // The mass Bullet would use changes at the sync: kept for it.
  PendingMotion& pending = native->pending;
  switch (mode) {
    case ForceMode::Force: pending.force += f; break;
    // `mass` is already the new value here, the one Bullet will divide by after the sync.
    case ForceMode::Acceleration: pending.force += f * mass; break;
    case ForceMode::Impulse: pending.impulse += f; break;
    case ForceMode::VelocityChange:
      // A velocity change needs no mass, so a built body takes it at once even with a rebuild
      // waiting. Before the body is built it is added to the pending velocity, which Velocity()
      // reads.
      if (BodyNative* body = Built()) {
        body->rigid->setLinearVelocity(body->rigid->getLinearVelocity() + f * body->rigid->getLinearFactor());
        body->rigid->activate(true);
      } else {
        pending.velocity += force * LinearFactor(constraints);
      }
      return;
  }
  // Reached by the force and impulse modes only; VelocityChange has returned above, having altered
  // a velocity directly.
  pending.pushed = true;
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  if (!Finite(force, "force") || !Finite(worldPoint, "force position")) return;
  if (native == nullptr || force == glm::vec3(0.0f)) return;
  if (kinematic) {
    PushIgnored.Raise(*this, IgnoredPush{IgnoredPush::Kind::ForceAtPosition, force, worldPoint, mode});
    return;
  }
  // Bullet takes the point as an offset from the centre of mass, and the torque follows from
  // offset × force.
  const btVector3 relative = ToBullet(worldPoint - CentreOfMass());
  const btVector3 f = ToBullet(force);
  if (BodyNative* body = Settled()) {
    btRigidBody& rigid = *body->rigid;
    switch (mode) {
      case ForceMode::Force: rigid.applyForce(f, relative); break;
      case ForceMode::Acceleration: rigid.applyForce(f * mass, relative); break;
      case ForceMode::Impulse: rigid.applyImpulse(f, relative); break;
      // Unlike in AddForce, this mode needs the mass: it becomes the impulse that gives the change
      // at the centre (3 m/s on 2 kg is 6 N·s), and the same impulse off centre also makes the
      // spin. That is why it waits for a settled body.
      case ForceMode::VelocityChange: rigid.applyImpulse(f * mass, relative); break;
    }
    rigid.activate(true);
    return;
  }
  PendingMotion& pending = native->pending;
  const btVector3 pushed = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? f * mass : f;
  // Mirrors what Bullet does in applyForce: frozen axes are taken out of the force before the
  // cross product. A force of (0, 10, 0) at offset (1, 0, 0) gives a turn of (0, 0, 10), or none
  // with Y frozen.
  const btVector3 turn = relative.cross(pushed * ToBullet(LinearFactor(constraints)));
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    pending.force += pushed;
    pending.torque += turn;
  } else {
    pending.impulse += pushed;
    pending.torqueImpulse += turn;
  }
  pending.pushed = true;
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!Finite(torque, "torque")) return;
  if (native == nullptr || torque == glm::vec3(0.0f)) return;
  if (kinematic) {
    PushIgnored.Raise(*this, IgnoredPush{IgnoredPush::Kind::Torque, torque, glm::vec3(0.0f), mode});
    return;
  }
  const btVector3 t = ToBullet(torque);
  if (BodyNative* body = Settled()) {
    btRigidBody& rigid = *body->rigid;
    switch (mode) {
      case ForceMode::Force: rigid.applyTorque(t); break;
      // Torque is inertia times angular acceleration, and Bullet stores the inverse inertia, so it
      // is inverted back. This is right only while Bullet's inertia is current, hence the
      // Settled() test.
      case ForceMode::Acceleration: rigid.applyTorque(rigid.getInvInertiaTensorWorld().inverse() * t); break;
      case ForceMode::Impulse: rigid.applyTorqueImpulse(t); break;
      case ForceMode::VelocityChange: rigid.setAngularVelocity(rigid.getAngularVelocity() + t * rigid.getAngularFactor()); break;
    }
    rigid.activate(true);
    return;
  }
  PendingMotion& pending = native->pending;
  switch (mode) {
    case ForceMode::Force: pending.torque += t; break;
    // Kept apart from the torque: a mass can be multiplied in at once, but the inertia is known
    // only when the body is built or rebuilt.
    case ForceMode::Acceleration: pending.angularAcceleration += t; break;
    case ForceMode::Impulse: pending.torqueImpulse += t; break;
    case ForceMode::VelocityChange:
      if (BodyNative* body = Built()) {
        body->rigid->setAngularVelocity(body->rigid->getAngularVelocity() + t * body->rigid->getAngularFactor());
        body->rigid->activate(true);
      } else {
        native->pending.spin += torque * AngularFactor(constraints);
      }
      return;
  }
  pending.pushed = true;
}

void RigidBody::AddExplosionForce(float force, const glm::vec3& origin, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || !Finite(origin, "explosion")) {
    Log::Error("Physics: refused an explosion with NaN or infinity on '{}'", Object().Name());
    return;
  }
  const glm::vec3 centre = Object().Position();
  const float distance = glm::length(centre - origin);
  // Testing the radius first also keeps the division by it below away from zero.
  if (radius <= 0.0f || distance > radius) return;
  const glm::vec3 from = origin - glm::vec3(0.0f, upwardsModifier, 0.0f);
  glm::vec3 direction = centre - from;
  const float length = glm::length(direction);
  // A centre that coincides with the lowered origin has no direction away from it, so the push
  // goes straight up instead of dividing by zero.
  direction = length > 1e-5f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
  // The falloff uses the distance to the real origin, the direction the lowered one. With the
  // centre 2 m along x, radius 4, force 100 and a modifier of 2, the strength is 100 · (1 − 2/4) =
  // 50 along (0.71, 0.71, 0), so about (35, 35, 0).
  AddForce(direction * (force * (1.0f - distance / radius)), mode);
}

void RigidBody::MovePosition(const glm::vec3& position) {
  if (!Finite(position, "position")) return;
  if (native == nullptr) return;
  if (!kinematic) {
    Object().SetPosition(position);
    return;
  }
  // A target already set for this step keeps its rotation, so MovePosition and MoveRotation add up
  // in either order; without one the object's present rotation is held.
  const glm::quat rotation = native->hasKinematicTarget ? FromBullet(native->kinematicTarget.getRotation()) : Object().Rotation();
  native->kinematicTarget = ToBullet(position, rotation);
  native->hasKinematicTarget = true;
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
  if (native == nullptr) return;
  if (!kinematic) {
    Object().SetRotation(rotation);
    return;
  }
  const glm::vec3 position = native->hasKinematicTarget ? FromBullet(native->kinematicTarget.getOrigin()) : Object().Position();
  // Normalised because a rotation of any other length would not be a pure turn in the target
  // transform.
  native->kinematicTarget = ToBullet(position, glm::normalize(rotation));
  native->hasKinematicTarget = true;
}

bool RigidBody::IsSleeping() const {
  if (const BodyNative* body = Built()) return !body->rigid->isActive();
  return native != nullptr && native->pending.sleep;
}

void RigidBody::Sleep() {
  if (native == nullptr || kinematic) return;
  if (BodyNative* body = Built()) {
    // The velocities are cleared before sleeping, or the body would carry on with its old motion
    // when it wakes.
    body->rigid->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body->rigid->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body->rigid->setActivationState(ISLAND_SLEEPING);
  } else {
    native->pending.velocity = glm::vec3(0.0f);
    native->pending.spin = glm::vec3(0.0f);
    native->pending.sleep = true;
  }
}

void RigidBody::WakeUp() {
  if (BodyNative* body = Built()) {
    body->rigid->activate(true);
  } else if (native != nullptr) {
    native->pending.sleep = false;
  }
}

bool RigidBody::IgnoresCollisionWith(const RigidBody& other) const {
  return std::any_of(ignored.begin(), ignored.end(), [&other](const Ref<RigidBody>& r) { return r.Get() == &other; });
}

void RigidBody::IgnoreCollisionWith(RigidBody& other, bool ignore) {
  if (&other == this) return;
  const auto remember = [ignore](RigidBody& side, RigidBody& body) {
    // Removing the entry first keeps the list free of duplicates when the call is repeated, and is
    // the whole job when `ignore` is false. Entries whose body is gone are dropped on the way.
    std::erase_if(side.ignored, [&body](const Ref<RigidBody>& r) { return r.Get() == &body || !r; });
    if (ignore) side.ignored.emplace_back(body);
  };
  remember(*this, other);
  // Both sides remember the pair, so whichever body is built or rejoins later finds it in its own
  // list.
  remember(other, *this);
  // A body not built yet takes the list when it is.
  BodyNative* mine = Built();
  BodyNative* theirs = other.Built();
  if (mine == nullptr || theirs == nullptr || mine == theirs) return;
  // Bullet keeps such a list on each body, so both are told.
  mine->rigid->setIgnoreCollisionCheck(theirs->rigid.get(), ignore);
  theirs->rigid->setIgnoreCollisionCheck(mine->rigid.get(), ignore);
}

}  // namespace tumble
