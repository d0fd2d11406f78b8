#pragma once

#include "game/match/EaterBase.h"

#include "engine/Ref.h"

namespace tumble {

class BoxCollider;

/// The bull's eater: eats characters on the animation layer. It sits on the bull's character object, which
/// its reports name. Its eat zone is a box at its position, turned with it, whose half-extents are
/// `MyCollider`'s full size: twice the collider along each axis.
class EatPlayers : public EaterBase {
public:
  EatPlayers();

  /// The eater's own collider: the zone's size, and never eaten. Unset: the box collider on this object,
  /// taken on creation.
  Ref<BoxCollider> MyCollider;

protected:
  void OnCreation() override;
  const Collider* OwnCollider() const override;
  int QueryZone(PhysicsWorld& world) override;
};

}  // namespace tumble
