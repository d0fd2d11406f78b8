#pragma once

#include <glm/vec3.hpp>

#include <span>

namespace tumble {

class CharacterThirdPerson;
class Collider;
class LevelManager;
class PhysicsWorld;

/// Where a chick-match bot steers `body`, a unit direction on the floor: toward the nearest standing chick
/// within 40 m (when it drives the bull, the nearest standing character), bent away from a bull within
/// 7 m, else toward the arena's middle. `closeToTarget` says whether the target is within dash reach.
/// `scratch` holds the search's hits; nothing is allocated.
glm::vec3 ChickBotDirection(PhysicsWorld& physics, const LevelManager& manager, const CharacterThirdPerson& body,
                            std::span<Collider*> scratch, bool& closeToTarget);

}  // namespace tumble
