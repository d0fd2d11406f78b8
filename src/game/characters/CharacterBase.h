#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "physics/PhysicsMaterial.h"
#include "physics/PhysicsWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tumble {

class CapsuleCollider;
class RigidBody;

/// The root of every character controller: owns the capsule body's set-up, receives the root motion of
/// its animated model and probes the ground below it.
class CharacterBase : public Component {
public:
  /// When set, gravity points at this object instead of along the world's gravity.
  Ref<SceneObject> gravityTarget;
  /// Metres above and below the character's position that the ground probe covers.
  float airborneThreshold = 0.6f;
  /// Metres: radius of the sphere the ground probe sweeps.
  float spherecastRadius = 0.1f;
  /// Layers the ground probe hits; empty by default, so templates must name their ground layers.
  std::uint32_t groundLayers = 0;

  /// Root motion of one animation update: `deltaPosition` in metres, world space; `deltaRotation` a turn
  /// about world up.
  virtual void Move(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) = 0;

  /// Sweeps a sphere of `spherecastRadius` from `airborneThreshold` above the character down over twice
  /// that distance against `groundLayers`. Without a hit (or without a physics world) the result has no
  /// collider, point = position − up × `airborneThreshold` and normal = up.
  virtual RaycastHit GetSpherecastHit() const;

  /// The capsule body; nullptr before first activation or on an object without one.
  RigidBody* Body() const;

protected:
  /// Finds the physics world, for the ground probe, gravity and the subclasses' queries.
  void OnEnable() override;
  /// Takes the capsule and the body of this object, remembers the capsule's rest height and centre, makes
  /// the two friction materials and freezes the body's rotation (the character turns it itself).
  void OnFirstActivation() override;

  /// m/s²: toward `gravityTarget` at the world gravity's strength when set, else the world gravity.
  glm::vec3 GetGravity() const;

  Ref<RigidBody> rigidBody;
  Ref<CapsuleCollider> capsule;
  float originalHeight = 0.0f;
  glm::vec3 originalCenter{0.0f};
  /// Moving: slides along walls and floors without sticking.
  PhysicsMaterial zeroFrictionMaterial{.friction = 0.0f,
                                       .bounciness = 0.0f,
                                       .frictionCombine = CombineMode::Minimum,
                                       .bounceCombine = CombineMode::Minimum};
  /// Standing: holds the character on slopes.
  PhysicsMaterial highFrictionMaterial;
  Ref<PhysicsWorld> world;  // found at enable; empty without one
};

}  // namespace tumble
