/*
 * Fits EaterBase to the bull, with characters tagged as players as the target.
 */
#include "game/match/EatPlayers.h"

#include "game/match/Constants.h"

#include "engine/Math.h"
#include "physics/BoxCollider.h"

namespace tumble {

EatPlayers::EatPlayers() : EaterBase("EatPlayers", "Player", LayerMask(Constants::LayerAnimation)) {}

void EatPlayers::OnCreation() {
  if (!MyCollider) MyCollider = GetComponent<BoxCollider>();
}

const Collider* EatPlayers::OwnCollider() const { return MyCollider.Get(); }

// A collider of 1 by 2 by 1 metres searches 2 by 4 by 2.
int EatPlayers::QueryZone(PhysicsWorld& world) { return OverlapBox(world, MyCollider->Size()); }

}  // namespace tumble
