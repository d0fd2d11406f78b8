/*
 * Describes a sphere to the collider base, which is told through ShapeChanged whenever the radius
 * is set.
 */
#include "physics/SphereCollider.h"

namespace tumble {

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

}  // namespace tumble
