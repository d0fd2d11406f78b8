#include "physics/Collider.h"

#include "physics/BoxCollider.h"
#include "physics/BulletWorld.h"
#include "physics/CapsuleCollider.h"
#include "physics/SphereCollider.h"

#include "engine/Engine.h"
#include "engine/Log.h"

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

void BoxCollider::SetSize(const glm::vec3& value) {
  size = value;
  ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.halfExtents = size * 0.5f;
  return shape;
}

void SphereCollider::SetRadius(float value) {
  radius = value;
  ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.radius = radius;
  return shape;
}

void CapsuleCollider::SetRadius(float value) {
  radius = value;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  height = value;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Error("Physics: capsule direction {} on '{}' is not 0, 1 or 2", axis, Object().Name());
    return;
  }
  direction = axis;
  ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.radius = radius;
  shape.height = height;
  shape.axis = direction;
  return shape;
}

}  // namespace tumble
