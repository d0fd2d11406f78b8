#pragma once

#include "physics/Collider.h"

namespace tumble {

/// A box centred on `Center()`, aligned with its object's axes.
class BoxCollider : public Collider {
public:
  /// Full edge lengths in metres, before the object's scale.
  const glm::vec3& Size() const { return size; }
  void SetSize(const glm::vec3& value);
  ColliderShape Shape() const override;

private:
  glm::vec3 size{1.0f};
};

}  // namespace tumble
