#pragma once

#include <glm/vec3.hpp>

namespace tumble {

class DriftyMovement;
class Scene;
class SceneObject;
class StraightMovement;

/// A chick that hops while it walks, on a straight mover of `speed` m/s (no body: formation chicks pass
/// through each other and everything else).
StraightMovement& BuildWalkingChick(Scene& scene, SceneObject* parent, const glm::vec3& position, float scale,
                                    float speed);

/// A little cart on four wheels: a body (rotation frozen, its mover turns it) whose wheels touch the ground
/// triggers, and a drifting mover of the given acceleration and top speed.
DriftyMovement& BuildDriftingCart(Scene& scene, SceneObject* parent, const glm::vec3& position,
                                  const glm::vec3& colour, float acceleration, float topSpeed);

/// A trigger over the floor of `size` (x, z) centred at `centre` on the floor: where drifting carts count
/// as on the ground.
void BuildCartGround(Scene& scene, SceneObject* parent, const glm::vec3& centre, float sizeX, float sizeZ);

}  // namespace tumble
