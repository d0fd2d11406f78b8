#pragma once

#include "game/match/EaterBase.h"

#include "engine/Ref.h"

#include <cstdint>

namespace tumble {

class CapsuleCollider;

/// A general eater on a layer of the designer's choice. Its eat zone is a sphere at its position with the
/// radius of `MyCollider` (the collider's centre offset does not move it).
class CanEat : public EaterBase {
public:
  CanEat() : EaterBase("CanEat", "Coin", 0) {}

  /// The eater's own collider: the zone's radius, and never eaten. Required.
  Ref<CapsuleCollider> MyCollider;
  /// Physics layer searched (taken modulo 32), read once on creation.
  std::int32_t layer = 12;

protected:
  void OnCreation() override;
  const Collider* OwnCollider() const override;
  int QueryZone(PhysicsWorld& world) override;
};

}  // namespace tumble
