// Contacts after a step: which collider pairs touch, what each side sees, and the begin / stay / end
// callbacks to the listeners, from one merge of this step's sorted pairs with the last step's.

#include "physics/BulletWorld.h"

#include "engine/SceneObject.h"

#include <algorithm>

namespace tumble {

namespace {

constexpr int kMaxContactPoints = 4;
// A resting body hovers about the surface by fractions of a millimetre from step to step; a gap this small
// still counts as touching, or resting contacts would end and begin again all the time.
constexpr float kTouchingGap = 0.005f;

/// Whether a ContactListener is on `object`; `wantsStay` also becomes true when one of them wants OnContactStay.
bool HasListener(const SceneObject& object, bool& wantsStay) {
  bool found = false;
  for (const auto& component : object.Components()) {
    if (const auto* listener = dynamic_cast<const ContactListener*>(component.get())) {
      found = true;
      wantsStay = wantsStay || listener->WantsContactStay();
    }
  }
  return found;
}

}  // namespace

bool PhysicsWorld::Impl::Listened(Collider& collider) const {
  ColliderNative& native = *collider.native;
  const SceneObject& object = collider.Object();
  const SceneObject* bodyObject = native.body != nullptr ? &native.body->body->Object() : nullptr;
  const std::uint32_t bodyVersion = bodyObject != nullptr ? bodyObject->ComponentsVersion() : 0u;
  if (native.listenedObjectVersion == object.ComponentsVersion() && native.listenedBodyVersion == bodyVersion) {
    return native.listened;
  }
  native.wantsStay = false;
  native.listened = HasListener(object, native.wantsStay);
  if (bodyObject != nullptr && HasListener(*bodyObject, native.wantsStay)) native.listened = true;
  native.listenedObjectVersion = object.ComponentsVersion();
  native.listenedBodyVersion = bodyVersion;
  return native.listened;
}

bool PhysicsWorld::Impl::Heard(const btCollisionObject* object, int childIndex) const {
  // A body's record is read by every step already; its part, and the part's record, would each be a miss.
  if (object->getUserIndex() == static_cast<int>(NativeKind::Body)) {
    auto& native = *static_cast<BodyNative*>(object->getUserPointer());
    if (native.partsOnOwnObject) {
      const SceneObject& bodyObject = native.body->Object();
      if (native.heardVersion != bodyObject.ComponentsVersion()) {
        bool wantsStay = false;
        native.heard = HasListener(bodyObject, wantsStay);
        native.heardVersion = bodyObject.ComponentsVersion();
      }
      return native.heard;
    }
  }
  Collider* collider = ColliderOf(object, childIndex);
  return collider != nullptr && Listened(*collider);
}

bool PhysicsWorld::Impl::WantsStay(Collider& collider) const { return Listened(collider) && collider.native->wantsStay; }

void PhysicsWorld::Impl::AddPair(const btPersistentManifold& manifold, bool predictive) {
  // A point counts when it touches, or (for the sweeps of fast bodies) when the solver pushed through it.
  const auto counts = [predictive](const btManifoldPoint& point) {
    return predictive ? point.getAppliedImpulse() > 0.0f : point.getDistance() <= kTouchingGap;
  };
  const int count = std::min(manifold.getNumContacts(), kMaxContactPoints);
  int touching = 0;
  for (int i = 0; i < count; ++i) touching += counts(manifold.getContactPoint(i)) ? 1 : 0;
  if (touching == 0) return;
  const btManifoldPoint& first = manifold.getContactPoint(0);
  // Nobody to tell: the common case for piles and floors.
  if (!Heard(manifold.getBody0(), first.m_index0) && !Heard(manifold.getBody1(), first.m_index1)) return;
  Collider* a = ColliderOf(manifold.getBody0(), first.m_index0);
  Collider* b = ColliderOf(manifold.getBody1(), first.m_index1);
  if (a == nullptr || b == nullptr || a == b) return;
  const bool flip = a->Sequence() > b->Sequence();
  const std::uint64_t low = std::min(a->Sequence(), b->Sequence());
  const std::uint64_t high = std::max(a->Sequence(), b->Sequence());
  const std::uint64_t key = low << 32 | high;
  if (!manifold.getBody0()->isActive() && !manifold.getBody1()->isActive()) {
    // Both sides asleep: nothing about the contact changed since the last step.
    const auto previous = std::lower_bound(previousPairs.begin(), previousPairs.end(), key,
                                           [](const ContactPair& p, std::uint64_t k) { return p.key < k; });
    if (previous != previousPairs.end() && previous->key == key) {
      pairs.push_back(*previous);
      pairs.back().fresh = false;
      return;
    }
  }
  ContactPair pair;
  pair.a = flip ? b : a;
  pair.b = flip ? a : b;
  pair.key = key;
  pair.trigger = a->IsTrigger() || b->IsTrigger();

  Contact& contact = pair.contact;
  contact.collider = pair.a.Get();
  contact.other = pair.b.Get();
  contact.otherBody = contact.other->AttachedBody();
  contact.otherObject = contact.otherBody != nullptr ? &contact.otherBody->Object() : &contact.other->Object();
  contact.pointCount = 0;
  for (int i = 0; i < count; ++i) {
    const btManifoldPoint& point = manifold.getContactPoint(i);
    if (!counts(point)) continue;
    ContactPoint& out = contact.points[static_cast<std::size_t>(contact.pointCount++)];
    if (predictive) {
      // A sweep's point holds the swept body's centre now (on A) and at the impact (on B), not the surfaces:
      // the touch is the swept sphere's radius from the impact centre, against the normal.
      const float swept = manifold.getBody0()->getCcdSweptSphereRadius();
      out.position = FromBullet(point.getPositionWorldOnB() - point.m_normalWorldOnB * swept);
    } else {
      out.position = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
    }
    // Bullet's normal points from body 1 toward body 0; `a` is body 0 unless flipped.
    out.normal = FromBullet(point.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
    out.separation = point.getDistance();
    out.impulse = point.getAppliedImpulse();
    pair.impulse += out.impulse;
  }
  const btVector3 at = ToBullet(contact.points[0].position);
  const auto velocityAt = [&at](const Collider& collider) {
    const RigidBody* body = collider.AttachedBody();
    if (body == nullptr) return btVector3(0.0f, 0.0f, 0.0f);
    const BodyNative& native = *body->native;
    return native.velocityBeforeStep + native.spinBeforeStep.cross(at - native.rigid->getCenterOfMassPosition());
  };
  contact.relativeVelocity = FromBullet(velocityAt(*contact.other) - velocityAt(*contact.collider));
  pairs.push_back(pair);
}

void PhysicsWorld::Impl::CollectContacts() {
  std::swap(pairs, previousPairs);
  pairs.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) AddPair(*dispatcher.getManifoldByIndexInternal(m), false);
  const auto& predictive = world.PredictiveManifolds();
  for (int m = 0; m < predictive.size(); ++m) AddPair(*predictive[m], true);
  std::sort(pairs.begin(), pairs.end(), [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });
  // One pair seen through several manifolds (compound parts, or a sweep beside the regular contact): keep
  // the one that carried the most impulse.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (kept > 0 && pairs[kept - 1].key == pairs[i].key) {
      if (pairs[i].impulse > pairs[kept - 1].impulse) pairs[kept - 1] = pairs[i];
      continue;
    }
    if (kept != i) pairs[kept] = pairs[i];
    ++kept;
  }
  pairs.resize(kept);
}

namespace {

/// Calls `call(listener)` for each enabled listener on the collider's object and on its body's object.
template <class Call>
void ForEachListener(Collider& collider, const Call& call) {
  SceneObject* objects[2] = {&collider.Object(), nullptr};
  if (RigidBody* body = collider.AttachedBody(); body != nullptr && &body->Object() != objects[0]) {
    objects[1] = &body->Object();
  }
  for (SceneObject* object : objects) {
    if (object == nullptr) continue;
    // Indexed afresh each time: a listener may add components to the object.
    for (std::size_t i = 0; i < object->Components().size(); ++i) {
      Component* component = object->Components()[i].get();
      if (!component->IsActiveAndEnabled() || component->IsDestroying()) continue;
      if (auto* listener = dynamic_cast<ContactListener*>(component)) call(*listener);
    }
  }
}

Contact Mirror(const Contact& contact) {
  Contact mirrored = contact;
  mirrored.collider = contact.other;
  mirrored.other = contact.collider;
  mirrored.otherBody = contact.collider->AttachedBody();
  mirrored.otherObject = mirrored.otherBody != nullptr ? &mirrored.otherBody->Object() : &contact.collider->Object();
  mirrored.relativeVelocity = -contact.relativeVelocity;
  for (int i = 0; i < contact.pointCount; ++i) mirrored.points[static_cast<std::size_t>(i)].normal *= -1.0f;
  return mirrored;
}

enum class Phase { Begin, Stay, End };

void Deliver(const ContactPair& pair, Phase phase) {
  const bool begin = phase == Phase::Begin;
  Collider* a = pair.a.Get();
  Collider* b = pair.b.Get();
  if (a == nullptr || b == nullptr) return;  // one side is gone: nobody is left to tell
  if (pair.trigger) {
    if (phase == Phase::Stay) return;
    Collider& trigger = a->IsTrigger() ? *a : *b;
    Collider& other = &trigger == a ? *b : *a;
    const auto tell = [&](ContactListener& l) { begin ? l.OnTriggerBegin(trigger, other) : l.OnTriggerEnd(trigger, other); };
    ForEachListener(*a, tell);
    ForEachListener(*b, tell);
    return;
  }
  Contact asA = pair.contact;
  asA.collider = a;
  asA.other = b;
  asA.otherBody = b->AttachedBody();
  asA.otherObject = asA.otherBody != nullptr ? &asA.otherBody->Object() : &b->Object();
  const Contact asB = Mirror(asA);
  const auto tell = [phase](ContactListener& listener, const Contact& contact) {
    switch (phase) {
      case Phase::Begin: listener.OnContactBegin(contact); break;
      case Phase::Stay:
        if (listener.WantsContactStay()) listener.OnContactStay(contact);
        break;
      case Phase::End: listener.OnContactEnd(contact); break;
    }
  };
  ForEachListener(*a, [&](ContactListener& l) { tell(l, asA); });
  ForEachListener(*b, [&](ContactListener& l) { tell(l, asB); });
}

}  // namespace

void PhysicsWorld::Impl::DispatchContacts() {
  // Both lists are sorted by key: one merge finds the pairs that began and those that ended.
  std::size_t i = 0, j = 0;
  while (i < pairs.size() || j < previousPairs.size()) {
    if (j == previousPairs.size() || (i < pairs.size() && pairs[i].key < previousPairs[j].key)) {
      Deliver(pairs[i++], Phase::Begin);
    } else if (i == pairs.size() || previousPairs[j].key < pairs[i].key) {
      Deliver(previousPairs[j++], Phase::End);
    } else {
      const ContactPair& ongoing = pairs[i];
      Collider* a = ongoing.a.Get();
      Collider* b = ongoing.b.Get();
      if (ongoing.fresh && a != nullptr && b != nullptr && (WantsStay(*a) || WantsStay(*b))) Deliver(ongoing, Phase::Stay);
      ++i;
      ++j;
    }
  }
}

}  // namespace tumble
