#pragma once

#include "game/match/EaterBase.h"

#include "engine/Ref.h"

namespace tumble {

class CapsuleCollider;

/// The roster characters' eater: eats chicks on the animation layer. It sits on the character's own object,
/// which its reports name. Its eat zone is a sphere at its position with the radius of `MyCollider`.
class EatChicks : public EaterBase {
public:
  EatChicks();

  /// The eater's own collider: the zone's radius, and never eaten. Required.
  Ref<CapsuleCollider> MyCollider;

protected:
  const Collider* OwnCollider() const override;
  int QueryZone(PhysicsWorld& world) override;
};

}  // namespace tumble
