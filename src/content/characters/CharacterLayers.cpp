/*
 * Switches off collisions between two character layers in the physics world it is given.
 */
#include "content/characters/CharacterLayers.h"

#include "game/match/Constants.h"

#include "physics/PhysicsWorld.h"

namespace tumble {

void SetUpCharacterLayers(PhysicsWorld& world) {
  world.SetLayerCollision(Constants::LayerAnimation, Constants::LayerRagdoll, false);
}

}  // namespace tumble
