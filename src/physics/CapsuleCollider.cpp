/*
 * Setters store the capsule's values, then call ShapeChanged, which reads them back through
 * Shape().
 */
#include "physics/CapsuleCollider.h"

#include "engine/Log.h"

namespace tumble {

void CapsuleCollider::SetRadius(float value) {
  radius = value;
  // Must follow the store: once in the world, ShapeChanged validates the new radius via Shape().
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  height = value;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Error("Physics: capsule direction {} on '{}' is not 0, 1 or 2", axis, Object().Name());
    // The previous axis stays in force.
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
