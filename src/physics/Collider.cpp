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
  if (world == nullptr) return;
  PhysicsWorld& current = *world;
  current.Native().RemoveCollider(*this);
  current.Native().AddCollider(*this);
}

void Collider::SetTrigger(bool value) {
  if (trigger == value) return;
  trigger = value;
  ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& value) {
  center = value;
  ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& value) { material = value; }

RigidBody* Collider::AttachedBody() const {
  if (world != nullptr) world->Native().Flush();  // a collider or body added since the last step is pending
  return native != nullptr && native->body != nullptr ? native->body->body : nullptr;
}

}  // namespace tumble
