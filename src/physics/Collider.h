#pragma once

#include "physics/PhysicsMaterial.h"

#include "engine/Component.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tumble {

class PhysicsWorld;
class RigidBody;
struct ColliderNative;

/// What a collider's shape is, in its object's local space before scaling.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
  glm::vec3 halfExtents{0.5f};  ///< box
  float radius = 0.5f;          ///< sphere, capsule
  float height = 2.0f;          ///< capsule, end to end including both caps
  int axis = 1;                 ///< capsule: 0 = x, 1 = y, 2 = z
};

/// A collision shape on a scene object. It belongs to the nearest rigid body on its object or an ancestor
/// (several colliders make one compound body); without one it is static. Its layer is its object's layer,
/// read when it joins the world (at the world's next sync after it is enabled). A static collider stays where
/// it was when it joined or last changed size; one that must move needs a (kinematic) body. A shape of zero
/// or invalid size is refused with an error.
class Collider : public Component {
public:
  ~Collider() override;

  bool IsTrigger() const { return trigger; }
  /// A trigger reports overlaps but pushes nothing.
  void SetTrigger(bool value);
  /// Offset of the shape from its object's origin, in local space.
  const glm::vec3& Center() const { return center; }
  void SetCenter(const glm::vec3& value);
  const PhysicsMaterial& Material() const { return material; }
  void SetMaterial(const PhysicsMaterial& value);

  /// The body this collider is part of, or nullptr when static or not in the world. Between a change and the
  /// next sync, the body the hierarchy gives (the nearest one in the world on its object or above).
  RigidBody* AttachedBody() const;
  /// The shape as built, in local space before scaling.
  virtual ColliderShape Shape() const = 0;
  /// Order of joining the world; contacts are reported in this order.
  std::uint32_t Sequence() const { return sequence; }

protected:
  void OnEnable() override;
  void OnDisable() override;
  /// After a size change: the shape is edited in place at the next sync, keeping its body in the world.
  void ShapeChanged();

private:
  friend class PhysicsWorld;

  void Rejoin();  // leaves the world and joins again (a new sequence), as on disable and enable

  bool trigger = false;
  glm::vec3 center{0.0f};
  PhysicsMaterial material;
  PhysicsWorld* world = nullptr;     // set while in the world
  ColliderNative* native = nullptr;  // owned by the world
  std::uint32_t sequence = 0;
};

}  // namespace tumble
