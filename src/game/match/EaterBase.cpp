/*
 * Asks the derived eater each frame for the colliders in its eat zone, filters them and eats the
 * first that passes. The derived class supplies the zone's shape and its own collider, and the
 * overlap helpers here fill the buffer that the tick then reads.
 */
#include "game/match/EaterBase.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/match/Eatable.h"

#include "engine/RequiredReferences.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"

namespace tumble {

void EaterBase::OnFirstActivation() { CheckRequiredReferences(*this, kind, {{"MyCollider", OwnCollider()}}); }

void EaterBase::OnEnable() { physics = PhysicsWorld::Of(GetEngine()); }

void EaterBase::OnFrameTick() {
  // A knocked-down character eats nothing: its eat zone stays with the capsule, which waits where the
  // character was hit while the body lies (or flies) elsewhere.
  if (const CharacterThirdPerson* own = character.Get(Object()); own != nullptr && !own->IsStanding()) return;
  const Collider* own = OwnCollider();
  PhysicsWorld* world = physics.Get();
  if (own == nullptr || world == nullptr) return;

  const int count = QueryZone(*world);
  for (int i = 0; i < count; ++i) {
    // Only the first `count` entries belong to this query; later ones may be left from an earlier
    // frame.
    const Collider* found = m_Results[static_cast<std::size_t>(i)];
    if (found == own) continue;
    SceneObject& candidate = found->Object();
    if (!candidate.CompareTag(TargetTag)) continue;
    Eatable* eatable = candidate.GetComponent<Eatable>();
    if (eatable == nullptr || !eatable->CanEat()) continue;
    // Eating comes before the report, so a listener already finds the eatable dead and can revive
    // it, as LevelManager does after the bull's meal.
    eatable->Eat();
    EatSomething.Raise(Object(), *eatable);
    return;
  }
}

int EaterBase::OverlapSphere(PhysicsWorld& world, float radius) {
  return world.OverlapSphere(Object().Position(), radius, m_Results, layerMask);
}

int EaterBase::OverlapBox(PhysicsWorld& world, const glm::vec3& halfExtents) {
  return world.OverlapBox(Object().Position(), halfExtents, Object().Rotation(), m_Results, layerMask);
}

}  // namespace tumble
