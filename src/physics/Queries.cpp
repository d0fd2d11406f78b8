// The world's queries: rays, sphere sweeps and overlaps. None allocates: Bullet's callbacks live on the
// stack and results go straight into the caller's buffers.

#include "physics/BulletWorld.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

bool UsableRay(const glm::vec3& direction, float maxDistance) {
  return std::isfinite(maxDistance) && maxDistance > 0.0f && glm::length(direction) > 1e-6f;
}

RaycastHit MakeHit(const PhysicsWorld::Impl& impl, const btCollisionObject* object, int childIndex,
                   const btVector3& point, const btVector3& normal, float distance) {
  RaycastHit hit;
  hit.collider = impl.ColliderOf(object, childIndex);
  const BodyNative* body = impl.BodyOf(object);
  hit.body = body != nullptr ? body->body : nullptr;
  hit.point = FromBullet(point);
  hit.normal = FromBullet(normal);
  hit.distance = distance;
  return hit;
}

/// The compound child index of a ray or sweep hit, or −1.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info != nullptr ? info->m_triangleIndex : -1; }

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask, QueryTriggers triggers) {
  if (!UsableRay(direction, maxDistance)) return false;
  impl->Sync();
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + glm::normalize(direction) * maxDistance);

  struct Closest : btCollisionWorld::ClosestRayResultCallback {
    Closest(const btVector3& a, const btVector3& b, const Impl& world, std::uint32_t mask, QueryTriggers t)
        : ClosestRayResultCallback(a, b), impl(world), layers(mask), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl.PassesFilter(static_cast<const btCollisionObject*>(proxy->m_clientObject), layers, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
      child = ChildIndex(result.m_localShapeInfo);
      return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
    }
    const Impl& impl;
    std::uint32_t layers;
    QueryTriggers triggers;
    int child = -1;
  } callback(from, to, *impl, layerMask, triggers);
  impl->world.rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  hit = MakeHit(*impl, callback.m_collisionObject, callback.child, callback.m_hitPointWorld,
                callback.m_hitNormalWorld.normalized(), callback.m_closestHitFraction * maxDistance);
  return hit.collider != nullptr;
}

int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             std::span<RaycastHit> hits, std::uint32_t layerMask, QueryTriggers triggers) {
  if (hits.empty() || !UsableRay(direction, maxDistance)) return 0;
  impl->Sync();
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + glm::normalize(direction) * maxDistance);

  // Keeps the nearest `hits.size()` hits, sorted, in the caller's buffer.
  struct All : btCollisionWorld::RayResultCallback {
    All(const Impl& world, std::uint32_t mask, QueryTriggers t, std::span<RaycastHit> out, float length,
        const btVector3& a, const btVector3& b)
        : impl(world), layers(mask), triggers(t), buffer(out), maxDistance(length), from(a), to(b) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl.PassesFilter(static_cast<const btCollisionObject*>(proxy->m_clientObject), layers, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
      const float distance = result.m_hitFraction * maxDistance;
      const btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                             : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
      RaycastHit hit = MakeHit(impl, result.m_collisionObject, ChildIndex(result.m_localShapeInfo),
                               from.lerp(to, result.m_hitFraction), normal.normalized(), distance);
      if (hit.collider == nullptr) return m_closestHitFraction;
      if (count == static_cast<int>(buffer.size())) {
        if (distance >= buffer.back().distance) return m_closestHitFraction;
        --count;  // drop the farthest
      }
      auto at = std::upper_bound(buffer.begin(), buffer.begin() + count, distance,
                                 [](float d, const RaycastHit& h) { return d < h.distance; });
      std::move_backward(at, buffer.begin() + count, buffer.begin() + count + 1);
      *at = hit;
      ++count;
      m_collisionObject = result.m_collisionObject;
      return m_closestHitFraction;  // keep looking: every hit counts
    }
    const Impl& impl;
    std::uint32_t layers;
    QueryTriggers triggers;
    std::span<RaycastHit> buffer;
    float maxDistance;
    btVector3 from, to;
    int count = 0;
  } callback(*impl, layerMask, triggers, hits, maxDistance, from, to);
  impl->world.rayTest(from, to, callback);
  return callback.count;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              RaycastHit& hit, std::uint32_t layerMask, QueryTriggers triggers) {
  if (!UsableRay(direction, maxDistance) || !std::isfinite(radius) || radius <= 0.0f) return false;
  impl->Sync();
  const btSphereShape sphere(radius);
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + glm::normalize(direction) * maxDistance);

  struct Closest : btCollisionWorld::ClosestConvexResultCallback {
    Closest(const btVector3& a, const btVector3& b, const Impl& world, std::uint32_t mask, QueryTriggers t)
        : ClosestConvexResultCallback(a, b), impl(world), layers(mask), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl.PassesFilter(static_cast<const btCollisionObject*>(proxy->m_clientObject), layers, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
      child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
    }
    const Impl& impl;
    std::uint32_t layers;
    QueryTriggers triggers;
    int child = -1;
  } callback(from, to, *impl, layerMask, triggers);
  impl->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), callback);
  if (!callback.hasHit()) return false;
  hit = MakeHit(*impl, callback.m_hitCollisionObject, callback.child, callback.m_hitPointWorld,
                callback.m_hitNormalWorld.normalized(), callback.m_closestHitFraction * maxDistance);
  return hit.collider != nullptr;
}

namespace {

/// Gathers each touching collider once into the caller's buffer.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const PhysicsWorld::Impl& world, const btCollisionObject& probe, std::uint32_t mask,
                   QueryTriggers t, std::span<Collider*> out)
      : impl(world), query(probe), layers(mask), triggers(t), buffer(out) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // A full buffer ends the exact tests: the broadphase walk left over is cheap, the narrowphase is not.
    if (count == static_cast<int>(buffer.size())) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != &query && impl.PassesFilter(object, layers, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    if (point.getDistance() > 0.0f) return 0.0f;
    const bool queryIsA = a->getCollisionObject() == &query;
    const btCollisionObject* object = queryIsA ? b->getCollisionObject() : a->getCollisionObject();
    Collider* collider = impl.ColliderOf(object, queryIsA ? indexB : indexA);
    if (collider == nullptr || count == static_cast<int>(buffer.size())) return 0.0f;
    if (std::find(buffer.begin(), buffer.begin() + count, collider) == buffer.begin() + count) buffer[count++] = collider;
    return 0.0f;
  }
  const PhysicsWorld::Impl& impl;
  const btCollisionObject& query;
  std::uint32_t layers;
  QueryTriggers triggers;
  std::span<Collider*> buffer;
  int count = 0;
};

int Overlap(PhysicsWorld::Impl& impl, btCollisionShape& shape, const btTransform& pose, std::span<Collider*> results,
            std::uint32_t layerMask, QueryTriggers triggers) {
  if (results.empty()) return 0;
  impl.Sync();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCollector collector(impl, probe, layerMask, triggers, results);
  impl.world.contactTest(&probe, collector);
  return collector.count;
}

}  // namespace

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                                std::uint32_t layerMask, QueryTriggers triggers) {
  if (!std::isfinite(radius) || radius <= 0.0f) return 0;
  btSphereShape sphere(radius);
  return Overlap(*impl, sphere, btTransform(btQuaternion::getIdentity(), ToBullet(center)), results, layerMask, triggers);
}

int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                             std::span<Collider*> results, std::uint32_t layerMask, QueryTriggers triggers) {
  if (!(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f)) return 0;
  btBoxShape box(ToBullet(halfExtents));
  return Overlap(*impl, box, ToBullet(center, rotation), results, layerMask, triggers);
}

}  // namespace tumble
