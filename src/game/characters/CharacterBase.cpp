#include "game/characters/CharacterBase.h"

#include "engine/Engine.h"

namespace tumble {

RaycastHit CharacterBase::GetSpherecastHit() const {
  const glm::vec3 position = Object().Position();
  const glm::vec3 up = Object().Up();
  RaycastHit hit;
  hit.point = position - up * airborneThreshold;
  hit.normal = up;
  PhysicsWorld* world = PhysicsWorld::Of(GetEngine());
  if (world == nullptr) return hit;
  RaycastHit found;
  if (world->SphereCast(position + up * airborneThreshold, spherecastRadius, -up, 2.0f * airborneThreshold, found,
                        groundLayers)) {
    return found;
  }
  return hit;
}

}  // namespace tumble
