/*
 * Supplies a box shape from full edge lengths, halved into half extents: a 2 m edge gives 1 m.
 */
#include "physics/BoxCollider.h"

namespace tumble {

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

}  // namespace tumble
