#include "physics/Collider.h"

#include "physics/BulletWorld.h"

#include "engine/Engine.h"

namespace tumble {

Collider::~Collider() {
  if (world != nullptr) world->Native().RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* found = PhysicsWorld::Of(GetEngine())) found->Native().AddCollider(*this);
}

void Collider::OnDisable() {
  if (world != nullptr) world->Native().RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (native == nullptr) return;
  if (!ValidShape(Shape())) {
    Rejoin();  // refused with an error, as on joining
    return;
  }
  // Edited in place at the next sync; a shape not made yet is made from the new values then.
  if (native->shape) native->reshape = true;
  world->Native().QueueCollider(*native);
}

void Collider::Rejoin() {
  if (world == nullptr) return;
  PhysicsWorld& current = *world;
  current.Native().RemoveCollider(*this);
  current.Native().AddCollider(*this);
}

void Collider::SetTrigger(bool value) {
  if (trigger == value) return;
  trigger = value;
  // A trigger has an object of its own and a solid part has none: it joins again as the other kind.
  Rejoin();
}

void Collider::SetCenter(const glm::vec3& value) {
  center = value;
  ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& value) { material = value; }

RigidBody* Collider::AttachedBody() const {
  if (native == nullptr) return nullptr;
  // Its body changes only at a sync; until then the hierarchy says which it will be.
  if (!native->settled) return world->Native().FindHolder(*this);
  return native->body != nullptr ? native->body->body : nullptr;
}

}  // namespace tumble
