#pragma once

#include "physics/Collider.h"

namespace tumble {

/// A sphere centred on `Center()`; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
  float Radius() const { return radius; }
  void SetRadius(float value);
  ColliderShape Shape() const override;

private:
  float radius = 0.5f;
};

}  // namespace tumble
