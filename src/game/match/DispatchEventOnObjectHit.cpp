#include "game/match/DispatchEventOnObjectHit.h"

#include "physics/Collider.h"
#include "physics/RigidBody.h"

namespace tumble {

namespace {

/// Whether `collider` belongs to `object`: on it, or part of the body on it.
bool BelongsTo(const Collider& collider, const SceneObject& object) {
  if (&collider.Object() == &object) return true;
  const RigidBody* body = collider.AttachedBody();
  return body != nullptr && &body->Object() == &object;
}

}  // namespace

void DispatchEventOnObjectHit::OnContactBegin(const Contact& contact) {
  if (contact.otherObject != nullptr) Touched(*contact.otherObject);
}

void DispatchEventOnObjectHit::OnTriggerBegin(Collider& trigger, Collider& other) {
  // Either collider may be ours; the party is the other collider's own object.
  Touched(BelongsTo(trigger, Object()) ? other.Object() : trigger.Object());
}

void DispatchEventOnObjectHit::Touched(const SceneObject& party) {
  const SceneObject* parent = party.Parent();
  if (parent != nullptr && parent == TargetObject.Get() && TargetObjectHit) TargetObjectHit();
}

}  // namespace tumble
