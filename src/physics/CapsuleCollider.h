#pragma once

#include "physics/Collider.h"

namespace tumble {

/// A capsule along one local axis, centred on `Center()`. A height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
public:
  float Radius() const { return radius; }
  void SetRadius(float value);
  /// End to end, caps included, in metres.
  float Height() const { return height; }
  void SetHeight(float value);
  /// 0 = x, 1 = y, 2 = z.
  int Direction() const { return direction; }
  void SetDirection(int axis);
  ColliderShape Shape() const override;

private:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
};

}  // namespace tumble
