/*
 * Fits EaterBase to a roster character: chicks are the target, and the zone's radius is read from
 * the collider at each query.
 */
#include "game/match/EatChicks.h"

#include "game/match/Constants.h"

#include "engine/Math.h"
#include "physics/CapsuleCollider.h"

namespace tumble {

EatChicks::EatChicks() : EaterBase("EatChicks", "Chick", LayerMask(Constants::LayerAnimation)) {}

const Collider* EatChicks::OwnCollider() const { return MyCollider.Get(); }

int EatChicks::QueryZone(PhysicsWorld& world) { return OverlapSphere(world, MyCollider->Radius()); }

}  // namespace tumble
