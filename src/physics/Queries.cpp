// The world's queries: rays, sphere sweeps and overlaps. None allocates: Bullet's callbacks live on the
// stack, traversal stacks and the list of static leaves are the world's (grown once), and results go straight
// into the caller's buffers.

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

/// The leaves of `tree` whose boxes meet `bounds`, to `walk.Process`, depth first as Bullet walks its trees;
/// false once `walk.Done()`.
template <class Walk>
bool WalkTree(const btDbvt& tree, const btDbvtVolume& bounds, btNodeStack& stack, Walk& walk) {
  if (tree.m_root == nullptr) return true;
  stack.resize(0);
  stack.push_back(tree.m_root);
  do {
    const btDbvtNode* node = stack[stack.size() - 1];
    stack.pop_back();
    if (!Intersect(node->volume, bounds)) continue;
    if (node->isinternal()) {
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
      continue;
    }
    walk.Process(node);
    if (walk.Done()) return false;
  } while (stack.size() > 0);
  return true;
}

/// The leaves of both broadphase trees whose boxes meet `bounds`, in the order of Bullet's own walk
/// (collideTV: depth first, the moving objects' tree first), ending as soon as `walk.Done()`: a query whose
/// buffer is full, or a sweep that hit at its start, would learn nothing from the rest (a search of 30 m
/// covers the whole arena).
template <class Walk>
void WalkBroadphase(btDbvtBroadphase& broadphase, const btDbvtVolume& bounds, btNodeStack& stack, Walk& walk) {
  for (const btDbvt& tree : broadphase.m_sets) {
    if (!WalkTree(tree, bounds, stack, walk)) return;
  }
}

/// Up to this many static leaves, a query tests each in a row rather than walking their tree.
constexpr std::size_t kStaticLeavesInARow = 16;

/// The static leaves whose boxes meet `bounds`, to `walk.Process`, in the order WalkTree gives them (a leaf
/// that meets the bounds has every ancestor meet them too, so both give the same leaves in the same order).
template <class Walk>
void WalkStatic(const PhysicsWorld::Impl& impl, const btDbvtVolume& bounds, btNodeStack& stack, Walk& walk) {
  if (impl.staticLeaves.size() > kStaticLeavesInARow) {
    WalkTree(impl.staticBounds, bounds, stack, walk);
    return;
  }
  for (const btDbvtNode* leaf : impl.staticLeaves) {
    if (!Intersect(leaf->volume, bounds)) continue;
    walk.Process(leaf);
    if (walk.Done()) return;
  }
}

}  // namespace

void PhysicsWorld::Impl::RefreshStaticLeaves() {
  if (!staticLeavesStale) return;
  struct List : btDbvt::ICollide {
    explicit List(std::vector<const btDbvtNode*>& leaves) : out(leaves) {}
    void Process(const btDbvtNode* leaf) override { out.push_back(leaf); }
    bool Done() const { return false; }
    std::vector<const btDbvtNode*>& out;
  } list(staticLeaves);
  staticLeaves.clear();
  const btScalar far = BT_LARGE_FLOAT;
  WalkTree(staticBounds, btDbvtVolume::FromMM(btVector3(-far, -far, -far), btVector3(far, far, far)), queryStack, list);
  staticLeavesStale = false;
}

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

namespace {

// Bullet's conservative advancement stops within this gap (metres) of contact, and a sweep that starts
// within it hits at once.
constexpr btScalar kSweepTouch = 0.001f;

/// What the closed form below could tell.
enum class FaceSweep { Hit, Miss, Unsure };

/// A sphere of `radius` swept from `from` to `to` (world) against a box at `pose`, worked out in closed form
/// where Bullet's conservative advancement lands on a flat face in one step: the centre starts over one face
/// (outside the box's core along one axis only) and is still over it at the impact. It then gives Bullet's
/// answer: the fraction of the sweep, the point on the face and the face's normal. Unsure everywhere else (an
/// edge or corner, a start inside the core), for Bullet to decide.
FaceSweep SweepSphereOnBoxFace(const btBoxShape& box, const btTransform& pose, const btVector3& from,
                               const btVector3& to, btScalar radius, btScalar& fraction, btVector3& point,
                               btVector3& normal) {
  const btVector3& core = box.getHalfExtentsWithoutMargin();  // a box's corners are rounded by its margin
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btVector3 a = pose.invXform(from);
  const btVector3 d = pose.invXform(to) - a;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(a[i]) <= core[i]) continue;
    if (axis >= 0) return FaceSweep::Unsure;
    axis = i;
  }
  if (axis < 0) return FaceSweep::Unsure;
  const btScalar side = a[axis] > 0.0f ? 1.0f : -1.0f;
  btVector3 faceNormal(0.0f, 0.0f, 0.0f);
  faceNormal[axis] = side;
  const btVector3 worldNormal = pose.getBasis() * faceNormal;
  // As Bullet: no impact when moving away from the face or along it, however near.
  const btScalar approach = -(to - from).dot(worldNormal);
  if (approach <= SIMD_EPSILON) return FaceSweep::Miss;
  const btScalar gap = std::abs(a[axis]) - half[axis] - radius;
  btScalar t = 0.0f;
  if (gap > kSweepTouch) {
    t = gap / approach;
    if (t > 1.0f) return FaceSweep::Miss;
  }
  btVector3 at = a + d * t;
  for (int i = 0; i < 3; ++i) {
    if (i != axis && std::abs(at[i]) > core[i]) return FaceSweep::Unsure;
  }
  at[axis] = side * half[axis];
  fraction = t;
  point = pose * at;
  normal = worldNormal;
  return FaceSweep::Hit;
}

/// A sphere's sweep through the broadphase: the leaves Bullet's convexSweepTest would try, in its order (both
/// walk the trees depth first, the moving objects' tree first, so ties end the same way), by the box around
/// the sweep rather than the ray (cheaper at every node; on a slanted sweep it may try a few more leaves,
/// which the sphere cannot reach). Each is tested as Bullet does, but a box met on a face in closed form: a
/// character's ground probe meets the floor that way every step, and Bullet's iterative test was most of
/// the probe's cost.
struct SphereSweep : btDbvt::ICollide {
  SphereSweep(const btSphereShape& shape, const btTransform& a, const btTransform& b,
              btCollisionWorld::ConvexResultCallback& out)
      : sphere(shape), from(a), to(b), result(out) {}

  void Process(const btDbvtNode* leaf) override {
    if (Done()) return;
    auto* object = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
    if (!result.needsCollision(object->getBroadphaseHandle())) return;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      btScalar fraction = 1.0f;
      btVector3 point, normal;
      switch (SweepSphereOnBoxFace(static_cast<const btBoxShape&>(*shape), object->getWorldTransform(),
                                   from.getOrigin(), to.getOrigin(), sphere.getRadius(), fraction, point, normal)) {
        case FaceSweep::Hit:
          if (fraction < result.m_closestHitFraction) {
            btCollisionWorld::LocalConvexResult hit(object, nullptr, normal, point, fraction);
            result.addSingleResult(hit, true);
          }
          return;
        case FaceSweep::Miss: return;
        case FaceSweep::Unsure: break;
      }
    }
    btCollisionWorld::objectQuerySingle(&sphere, from, to, object, shape, object->getWorldTransform(), result, 0.0f);
  }

  /// A hit at the start: nothing can come nearer.
  bool Done() const { return result.m_closestHitFraction == 0.0f; }

  const btSphereShape& sphere;
  btTransform from, to;
  btCollisionWorld::ConvexResultCallback& result;
};

}  // namespace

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
  const btVector3 reach(radius, radius, radius);
  const btTransform start(btMatrix3x3::getIdentity(), from);
  const btTransform end(btMatrix3x3::getIdentity(), to);
  SphereSweep sweep(sphere, start, end, callback);
  btVector3 low = from, high = from;
  low.setMin(to);
  high.setMax(to);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(low - reach, high + reach);
  // The closest hit does not depend on the order the candidates come in (but for two at exactly the same
  // distance), so a sweep that can meet only static colliders walks their tree alone.
  if ((layerMask & impl->movingLayers) == 0) {
    impl->RefreshStaticLeaves();
    WalkStatic(*impl, bounds, impl->queryStack, sweep);
  } else {
    WalkBroadphase(impl->broadphase, bounds, impl->queryStack, sweep);
  }
  if (!callback.hasHit()) return false;
  hit = MakeHit(*impl, callback.m_hitCollisionObject, callback.child, callback.m_hitPointWorld,
                callback.m_hitNormalWorld.normalized(), callback.m_closestHitFraction * maxDistance);
  return hit.collider != nullptr;
}

namespace {

/// Whether a narrowphase test found the probe touching or inside: only the sign of the first point matters.
struct Touch : btManifoldResult {
  Touch(const btCollisionObjectWrapper* probe, const btCollisionObjectWrapper* other) : btManifoldResult(probe, other) {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override { touching = touching || depth <= 0.0f; }
  bool touching = false;
};

/// Gathers each touching collider once into the caller's buffer. Bullet's own contactTest would do the same
/// walk but allocates a traversal stack on every call and child arrays for every compound it meets; here the
/// broadphase is walked with the world's stack and a compound's parts are tested one by one.
struct OverlapWalk : btDbvt::ICollide {
  OverlapWalk(PhysicsWorld::Impl& world, const btCollisionObject& probe, const btDbvtVolume& volume, std::uint32_t mask,
              QueryTriggers t, std::span<Collider*> out)
      : impl(world), query(probe), bounds(volume), layers(mask), triggers(t), buffer(out) {}

  void Process(const btDbvtNode* leaf) override {
    if (Done()) return;
    const auto* object = static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
    if (!impl.PassesFilter(object, layers, triggers)) return;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape->isCompound()) {
      if (Within(*shape, object->getWorldTransform()) || Touches(*object, *shape, object->getWorldTransform(), -1)) {
        Add(object, -1);
      }
      return;
    }
    const auto& compound = static_cast<const btCompoundShape&>(*shape);
    for (int i = 0; i < compound.getNumChildShapes() && count < static_cast<int>(buffer.size()); ++i) {
      const btTransform pose = object->getWorldTransform() * compound.getChildTransform(i);
      const btCollisionShape& child = *compound.getChildShape(i);
      btVector3 low, high;
      child.getAabb(pose, low, high);
      if (!Intersect(btDbvtVolume::FromMM(low, high), bounds)) continue;
      if (WithinSphere(low, high) || Touches(*object, child, pose, i)) Add(object, i);
    }
  }

  /// Whether a sphere probe holds the whole box around the shape at `pose`: then the shape touches it, as the
  /// exact test would find (a search of 30 m around a character meets mostly such).
  bool Within(const btCollisionShape& shape, const btTransform& pose) const {
    if (probeRadius <= 0.0f) return false;
    btVector3 low, high;
    shape.getAabb(pose, low, high);
    return WithinSphere(low, high);
  }

  /// Whether the box from `low` to `high` lies in the sphere probe: its farthest corner does.
  bool WithinSphere(const btVector3& low, const btVector3& high) const {
    if (probeRadius <= 0.0f) return false;
    btScalar farthest = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const btScalar reach = std::max(probeCentre[i] - low[i], high[i] - probeCentre[i]);
      farthest += reach * reach;
    }
    return farthest <= probeRadius * probeRadius;
  }

  /// The probe against one convex shape of `object` at `pose`, as Bullet's closest-points test.
  bool Touches(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose, int childIndex) {
    const btCollisionObjectWrapper probe(nullptr, query.getCollisionShape(), &query, query.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper other(nullptr, &shape, &object, pose, -1, childIndex);
    btCollisionAlgorithm* algorithm = impl.dispatcher.findAlgorithm(&probe, &other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (algorithm == nullptr) return false;
    Touch touch(&probe, &other);
    algorithm->processCollision(&probe, &other, impl.world.getDispatchInfo(), &touch);
    algorithm->~btCollisionAlgorithm();
    impl.dispatcher.freeCollisionAlgorithm(algorithm);
    return touch.touching;
  }

  bool Done() const { return count == static_cast<int>(buffer.size()); }

  void Add(const btCollisionObject* object, int childIndex) {
    Collider* collider = impl.ColliderOf(object, childIndex);
    if (collider == nullptr) return;
    if (std::find(buffer.begin(), buffer.begin() + count, collider) == buffer.begin() + count) buffer[count++] = collider;
  }

  PhysicsWorld::Impl& impl;
  const btCollisionObject& query;
  btDbvtVolume bounds;
  std::uint32_t layers;
  QueryTriggers triggers;
  std::span<Collider*> buffer;
  int count = 0;
  btVector3 probeCentre{0.0f, 0.0f, 0.0f};  // a sphere probe's centre and radius; 0: the probe is no sphere
  btScalar probeRadius = 0.0f;
};

int Overlap(PhysicsWorld::Impl& impl, btCollisionShape& shape, const btTransform& pose, std::span<Collider*> results,
            std::uint32_t layerMask, QueryTriggers triggers) {
  if (results.empty()) return 0;
  impl.Sync();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  btVector3 low, high;
  shape.getAabb(pose, low, high);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(low, high);
  OverlapWalk walk(impl, probe, bounds, layerMask, triggers, results);
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    walk.probeCentre = pose.getOrigin();
    walk.probeRadius = static_cast<const btSphereShape&>(shape).getRadius();
  }
  // Both of the broadphase's trees, moving objects first, as Bullet's own test walks them.
  WalkBroadphase(impl.broadphase, bounds, impl.queryStack, walk);
  return walk.count;
}

}  // namespace

int PhysicsWorld::OverlapBounds(const glm::vec3& low, const glm::vec3& high, std::span<BoundsHit> results,
                                std::uint32_t layerMask, QueryTriggers triggers) {
  if (results.empty() || !(low.x <= high.x && low.y <= high.y && low.z <= high.z)) return 0;
  impl->Sync();
  const btVector3 from = ToBullet(low);
  const btVector3 to = ToBullet(high);

  // The trees hold each proxy's box fattened for the broadphase's own use: the proxy's exact box decides.
  struct Walk : btDbvt::ICollide {
    Walk(const Impl& world, const btVector3& a, const btVector3& b, std::uint32_t mask, QueryTriggers t,
         std::span<BoundsHit> out)
        : impl(world), from(a), to(b), layers(mask), triggers(t), buffer(out) {}
    void Process(const btDbvtNode* leaf) override {
      const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (!TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, from, to)) return;
      if (!impl.PassesFilter(object, layers, triggers)) return;
      BoundsHit& hit = buffer[static_cast<std::size_t>(count++)];
      const BodyNative* body = impl.BodyOf(object);
      hit.body = body != nullptr ? body->body : nullptr;
      hit.collider =
          object->getUserIndex() == static_cast<int>(NativeKind::Collider) ? impl.ColliderOf(object, -1) : nullptr;
      hit.low = FromBullet(proxy->m_aabbMin);
      hit.high = FromBullet(proxy->m_aabbMax);
    }
    bool Done() const { return count == static_cast<int>(buffer.size()); }
    const Impl& impl;
    btVector3 from, to;
    std::uint32_t layers;
    QueryTriggers triggers;
    std::span<BoundsHit> buffer;
    int count = 0;
  } walk(*impl, from, to, layerMask, triggers, results);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(from, to);
  WalkBroadphase(impl->broadphase, bounds, impl->queryStack, walk);
  return walk.count;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                                std::uint32_t layerMask, QueryTriggers triggers) {
  if (!std::isfinite(radius) || radius <= 0.0f) return 0;
  btSphereShape sphere(radius);
  return Overlap(*impl, sphere, btTransform(btMatrix3x3::getIdentity(), ToBullet(center)), results, layerMask, triggers);
}

int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                             std::span<Collider*> results, std::uint32_t layerMask, QueryTriggers triggers) {
  if (!(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f)) return 0;
  btBoxShape box(ToBullet(halfExtents));
  return Overlap(*impl, box, ToBullet(center, rotation), results, layerMask, triggers);
}

}  // namespace tumble
