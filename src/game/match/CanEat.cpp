/*
 * Supplies the eater's search: the capsule's radius is read at each query, the layer mask built
 * once.
 */
#include "game/match/CanEat.h"

#include "engine/Math.h"
#include "physics/CapsuleCollider.h"

namespace tumble {

void CanEat::OnCreation() {
  layerMask = LayerMask(layer);
}

const Collider* CanEat::OwnCollider() const { return MyCollider.Get(); }

int CanEat::QueryZone(PhysicsWorld& world) { return OverlapSphere(world, MyCollider->Radius()); }

}  // namespace tumble
