#pragma once

#include "engine/Component.h"
#include "physics/PhysicsWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tumble {

/// The root of every character controller: receives the root motion of its animated model and probes the
/// ground below it. The body handling and locomotion that build on this arrive with the character's
/// movement.
class CharacterBase : public Component {
public:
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
};

}  // namespace tumble
