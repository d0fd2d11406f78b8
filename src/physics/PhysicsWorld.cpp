/*
 * Runs the Bullet world behind the engine's scene. Components joining, leaving or changing are
 * only queued; Sync then settles colliders, rebuilds or adjusts bodies and connects joints, in
 * that order. A step syncs, pushes poses moved by game code into Bullet, simulates, writes the
 * results back to the objects and then reports contacts. Rendering temporarily replaces body poses
 * with blended ones and restores them afterwards. The last written pose of a body is the shared
 * key to all this: a differing object pose means that game code moved it.
 */
#include "physics/PhysicsWorld.h"

#include "physics/BulletWorld.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <glm/common.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tumble {

namespace {

// Solid parts a body has room for from the start (most have one; a character's capsule and a trigger, two).
constexpr std::size_t kPartsRoom = 2;
// Touching pairs per collider the contact lists have room for (a body on the floor and one or two others).
constexpr std::size_t kPairsPerCollider = 2;

bool IsFinite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// A bad basis shows up in the quaternion made from it, so checking the origin and four numbers is
// enough.
bool IsFinite(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return IsFinite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
         std::isfinite(q.w());
}

// A group has one bit set, so group 8 is layer 3. Zero is handled apart because countr_zero would
// return 32, past the end of the layer matrix.
int LayerOfProxy(const btBroadphaseProxy* proxy) {
  const auto group = static_cast<std::uint32_t>(proxy->m_collisionFilterGroup);
  return group == 0 ? 0 : std::countr_zero(group);
}

/// Broadphase pairs pass when the layer matrix lets their layers collide.
class LayerFilter : public btOverlapFilterCallback {
public:
  // Holds a reference, not a copy: changes made by SetLayerCollision reach the filter at once, and
  // the matrix has to outlive it.
  explicit LayerFilter(const std::array<std::uint32_t, 32>& layers) : matrix(layers) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    // Row a, bit b. The order of the two proxies does not matter because SetLayerCollision writes
    // both directions.
    return (matrix[LayerOfProxy(a)] >> LayerOfProxy(b) & 1u) != 0;
  }

private:
  const std::array<std::uint32_t, 32>& matrix;
};

// Materials combine per collider: each shape's user pointer is its Collider.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                      const btCollisionObjectWrapper* b, int, int) {
  const auto* colliderA = static_cast<const Collider*>(a->getCollisionShape()->getUserPointer());
  const auto* colliderB = static_cast<const Collider*>(b->getCollisionShape()->getUserPointer());
  // Without a collider on both sides, the point keeps the friction and restitution Bullet gave it.
  if (colliderA == nullptr || colliderB == nullptr) return false;
  const PhysicsMaterial& ma = colliderA->Material();
  const PhysicsMaterial& mb = colliderB->Material();
  point.m_combinedFriction = CombineMaterialValues(ma.friction, ma.frictionCombine, mb.friction, mb.frictionCombine);
  point.m_combinedRestitution =
      CombineMaterialValues(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
  return true;
}

// This and ObjectRotation are used both to record a written pose and to compare against it later.
// The comparisons are exact, so both sides have to be read the same way or an unmoved body would
// look moved.
glm::vec3 ObjectPosition(const SceneObject& object) {
  return object.Parent() == nullptr ? object.LocalPosition() : object.Position();
}

glm::quat ObjectRotation(const SceneObject& object) {
  return object.Parent() == nullptr ? object.LocalRotation() : object.Rotation();
}

/// Where a collider's own object sits for its scene object at `position`, `rotation`.
btTransform ColliderPose(const Collider& collider, const glm::vec3& position, const glm::quat& rotation) {
  // The centre is scaled first and then rotated: centre (0, 1, 0) at scale 2 on an unrotated
  // object at (0, 3, 0) lands at (0, 5, 0).
  return ToBullet(position + rotation * (collider.Center() * collider.Object().LossyScale()), rotation);
}

}  // namespace

// Sizes must be finite and above zero, and an unknown kind is refused. AddCollider relies on this
// check, as BuildShape makes none of its own.
bool ValidShape(const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      return std::isfinite(shape.halfExtents.x) && std::isfinite(shape.halfExtents.y) &&
             std::isfinite(shape.halfExtents.z) && shape.halfExtents.x > 0.0f && shape.halfExtents.y > 0.0f &&
             shape.halfExtents.z > 0.0f;
    case ColliderShape::Kind::Sphere:
      return std::isfinite(shape.radius) && shape.radius > 0.0f;
    case ColliderShape::Kind::Capsule:
      return std::isfinite(shape.radius) && std::isfinite(shape.height) && shape.radius > 0.0f && shape.height > 0.0f;
  }
  return false;
}

std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& shape, const glm::vec3& scale) {
  // A negative scale mirrors the object, but sizes have to stay positive.
  const glm::vec3 s = glm::abs(scale);
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      return std::make_unique<btBoxShape>(ToBullet(shape.halfExtents * s));
    case ColliderShape::Kind::Sphere:
      // A sphere cannot be stretched, so the largest scale wins: radius 0.5 at scale (1, 3, 2)
      // gives 1.5.
      return std::make_unique<btSphereShape>(shape.radius * std::max({s.x, s.y, s.z}));
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(shape.axis, 0, 2);
      const float along = s[axis];
      // The two axes other than the capsule's own: for axis 1 these are 2 and 0. The larger keeps
      // the cross-section round.
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float radius = shape.radius * across;
      // Height includes both caps, while Bullet wants the part between them. Height 2 and radius
      // 0.5 leave 1; height 1 leaves 0, which becomes a plain sphere.
      const float cylinder = std::max(0.0f, shape.height * along - 2.0f * radius);
      if (cylinder <= 0.0f) return std::make_unique<btSphereShape>(radius);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
  }
  return nullptr;
}

// Changes a shape in place so that pointers to it stay good. Returns false, with the shape
// untouched, when the wanted size needs another Bullet type; Reshape then builds a new one. The
// size formulas must match those in BuildShape, or a resized collider would differ from a new one.
bool ResizeShape(btCollisionShape& shape, const ColliderShape& wanted, const glm::vec3& scale) {
  const glm::vec3 s = glm::abs(scale);
  switch (wanted.kind) {
    case ColliderShape::Kind::Box: {
      if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
      auto& box = static_cast<btBoxShape&>(shape);
      const btVector3 half = ToBullet(wanted.halfExtents * s);
      const btScalar margin = CONVEX_DISTANCE_MARGIN;
      // A box stores its half extents less the margin, so 0.5 with a margin of 0.04 is kept as
      // 0.46. The base class's setter is called because the box's own would also adjust the old
      // dimensions.
      box.btConvexInternalShape::setMargin(margin);
      box.setImplicitShapeDimensions(half * box.getLocalScaling() - btVector3(margin, margin, margin));
      // Comes last: for a small box it lowers the margin and corrects the stored dimensions to
      // match, so the outer size stays as asked.
      box.setSafeMargin(half);
      return true;
    }
    case ColliderShape::Kind::Sphere: {
      if (shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
      static_cast<btSphereShape&>(shape).setUnscaledRadius(wanted.radius * std::max({s.x, s.y, s.z}));
      return true;
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(wanted.axis, 0, 2);
      const float radius = wanted.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float cylinder = std::max(0.0f, wanted.height * s[axis] - 2.0f * radius);
      if (cylinder <= 0.0f) {
        // A capsule that has become too short turns into a sphere, which is another type; one that
        // is already a sphere just takes the new radius.
        if (shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
        static_cast<btSphereShape&>(shape).setUnscaledRadius(radius);
        return true;
      }
      if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
      auto& capsule = static_cast<btCapsuleShape&>(shape);
      // Capsules along x, y and z share one shape type, so the axis has to be compared separately.
      if (capsule.getUpAxis() != axis) return false;
      btVector3 dimensions(radius, radius, radius);
      // Half the cylinder along the axis and the radius across it: radius 0.3 and cylinder 1 on
      // axis 1 give (0.3, 0.5, 0.3).
      dimensions[axis] = 0.5f * cylinder;
      capsule.setImplicitShapeDimensions(dimensions);
      capsule.btConvexInternalShape::setMargin(radius);  // a capsule's margin is its radius
      return true;
    }
  }
  return false;
}

// PhysicsWorld --------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& owner) : engine(owner), impl(std::make_unique<Impl>(*this)) {
  // Set before the first step because a sync can come earlier, and both damping and joint break
  // thresholds are worked out from it.
  impl->fixedStep = owner.GetTime().FixedDeltaTime();
  owner.AddSystem(*this);
}

PhysicsWorld::~PhysicsWorld() {
  // Leaves the engine's list first, so no step or draw call arrives while the records are taken
  // apart. Joints need no loop here, since each JointNative clears its joint's pointers when it is
  // destroyed.
  engine.RemoveSystem(*this);
  // Components that outlive the world (the engine tears the scene down later) must not reach it.
  for (auto& body : impl->bodies) {
    body->body->world = nullptr;
    body->body->native = nullptr;
  }
  for (auto& collider : impl->colliders) {
    collider->collider->world = nullptr;
    collider->collider->native = nullptr;
  }
  impl->pairs.clear();
  impl->previousPairs.clear();
}

PhysicsWorld* PhysicsWorld::Of(Engine& engine) { return engine.FindSystem<PhysicsWorld>(); }

glm::vec3 PhysicsWorld::Gravity() const { return FromBullet(impl->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& value) {
  // Bodies carry a gravity of their own, so the new value is handed on to each one below. Those
  // not yet made in Bullet pick it up in RebuildBody.
  impl->world.setGravity(ToBullet(value));
  for (auto& body : impl->bodies) {
    if (body->rigid) impl->ApplyBodySettings(*body);
  }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("Physics: layers {} and {} are not both within 0-31", a, b);
    return;
  }
  // Writes one direction of the rule; calling it for (a, b) and (b, a) keeps the matrix symmetric.
  // When a equals b, both calls touch the same bit.
  const auto set = [&](int row, int column) {
    if (collide) {
      impl->layerMatrix[row] |= 1u << column;
    } else {
      impl->layerMatrix[row] &= ~(1u << column);
    }
  };
  set(a, b);
  set(b, a);
  // Pairs already found by the broadphase are not filtered again: drop those of the two layers.
  if (!collide) {
    struct Remove : btOverlapCallback {
      int a, b;
      bool processOverlap(btBroadphasePair& pair) override {
        const int la = LayerOfProxy(pair.m_pProxy0), lb = LayerOfProxy(pair.m_pProxy1);
        // Returning true tells the pair cache to delete the pair, and with it the contact it held.
        return (la == a && lb == b) || (la == b && lb == a);
      }
    } remove;
    remove.a = a;
    remove.b = b;
    impl->world.getPairCache()->processAllOverlappingPairs(&remove, &impl->dispatcher);
  }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  // Shift first, then mask: with bits 0 and 3 set in the row of a, layer 3 yields 1 and layer 2
  // yields 0.
  return (impl->layerMatrix[a] >> b & 1u) != 0;
}

int PhysicsWorld::SyncCount() const { return impl->syncCount; }

int PhysicsWorld::BodyCount() const {
  // Body records count from the moment they join, but a collider counts only once a sync has given
  // it an object of its own. Solid parts of a body add nothing.
  int count = static_cast<int>(impl->bodies.size());
  for (const auto& collider : impl->colliders) count += collider->object != nullptr ? 1 : 0;
  return count;
}

void PhysicsWorld::PhysicsStep(float step) { impl->Step(step); }

void PhysicsWorld::SetInterpolation(bool on) { impl->interpolation = on; }

bool PhysicsWorld::Interpolation() const { return impl->interpolation; }

void PhysicsWorld::BeforeRender() {
  // Changes object poses for the length of the draw; AfterRender has to follow before game code or
  // a step reads them.
  if (impl->interpolation) impl->BlendForDrawing(engine.GetTime().PhysicsAlpha());
}

void PhysicsWorld::AfterRender() { impl->RestoreAfterDrawing(); }

double PhysicsWorld::LastBulletStepSeconds() const { return impl->lastBulletStepSeconds; }

void PhysicsWorld::SceneUnloading() {
  // Pairs forgotten here get no end callback, because DispatchContacts finds ended pairs by
  // comparing with the previous list.
  impl->pairs.clear();
  impl->previousPairs.clear();
}

// Impl ----------------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& physics) : owner(physics) {
  // Every layer collides with every other until SetLayerCollision clears a bit.
  layerMatrix.fill(0xFFFFFFFFu);
  layerFilter = std::make_unique<LayerFilter>(layerMatrix);
  world.getPairCache()->setOverlapFilterCallback(layerFilter.get());
  world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Push every penetration out through split impulses: Bullet's default pushes shallow ones out by adding
  // real velocity, which adds up to a fifth of the impact speed to a bounce (a bounciness of 1 gains height).
  world.getSolverInfo().m_splitImpulse = 1;
  world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
  // This is a global of Bullet, not a setting of this world. It is called for objects that carry
  // CF_CUSTOM_MATERIAL_CALLBACK, the flag that Settle and ApplyBodySettings set.
  gContactAddedCallback = &CombineMaterials;
}

PhysicsWorld::Impl::~Impl() {
  // Bullet holds its objects by raw pointer, so they are taken out before the records that own
  // them are freed.
  for (auto& body : bodies) {
    if (body->rigid) world.removeRigidBody(body->rigid.get());
  }
  for (auto& collider : colliders) {
    if (collider->object) world.removeCollisionObject(collider->object.get());
  }
}

float PhysicsWorld::Impl::LinearDamping(float drag) const {
  // Bullet scales speed by (1 − d)^dt per step; drag asks for 1 / (1 + drag·dt).
  if (drag <= 0.0f) return 0.0f;
  // Solving (1 − d)^dt = 1 / (1 + drag·dt) for d gives the line below. Drag 1 at a step of 0.02 s
  // asks for a factor of 0.9804 per step, so d is about 0.628. The result depends on the step
  // length.
  const double dt = fixedStep;
  return static_cast<float>(std::clamp(1.0 - std::pow(1.0 / (1.0 + drag * dt), 1.0 / dt), 0.0, 1.0));
}

namespace {

btDbvtVolume ProxyBounds(const btCollisionObject& object) {
  const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
  return btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
}

/// A collider's own object that stays where it was put (a body's trigger moves with it).
bool RestsInStaticBounds(const btCollisionObject& object, bool isRigid) {
  return !isRigid && object.isStaticObject();
}

}  // namespace

void PhysicsWorld::Impl::AddObject(btCollisionObject& object, int layer, bool isRigid) {
  // One bit per layer, so layer 3 becomes group 8. The mask of -1 accepts every group and leaves
  // the decision to LayerFilter.
  const int group = static_cast<int>(1u << static_cast<unsigned>(layer));
  if (isRigid) {
    world.addRigidBody(static_cast<btRigidBody*>(&object), group, -1);
  } else {
    world.addCollisionObject(&object, group, -1);
  }
  if (object.getBroadphaseHandle() == nullptr) return;
  // Static colliders go into a bounds tree of their own, while everything else is counted per
  // layer. The count's step from 0 to 1 sets the layer's bit in movingLayers, so a second mover on
  // that layer changes nothing there.
  if (RestsInStaticBounds(object, isRigid)) {
    auto& native = *static_cast<ColliderNative*>(object.getUserPointer());
    native.staticLeaf = staticBounds.insert(ProxyBounds(object), object.getBroadphaseHandle());
    staticLeavesStale = true;
  } else if (movingPerLayer[static_cast<std::size_t>(layer)]++ == 0) {
    movingLayers |= 1u << static_cast<unsigned>(layer);
  }
}

void PhysicsWorld::Impl::RemoveObject(btCollisionObject& object, bool isRigid) {
  // The bookkeeping comes before the removal, which destroys the proxy it reads.
  if (const btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
    if (RestsInStaticBounds(object, isRigid)) {
      auto& native = *static_cast<ColliderNative*>(object.getUserPointer());
      if (native.staticLeaf != nullptr) staticBounds.remove(native.staticLeaf);
      native.staticLeaf = nullptr;
      staticLeavesStale = true;
    } else {
      // Read from the proxy, not from the scene object: if the object's layer has changed since it
      // was added, the count must still go down where it went up.
      const int layer = LayerOfProxy(proxy);
      if (--movingPerLayer[static_cast<std::size_t>(layer)] == 0) movingLayers &= ~(1u << static_cast<unsigned>(layer));
    }
  }
  if (isRigid) {
    world.removeRigidBody(static_cast<btRigidBody*>(&object));
  } else {
    world.removeCollisionObject(&object);
  }
}

void PhysicsWorld::Impl::RefreshBounds(ColliderNative& native) {
  // Bullet's stored bounds are renewed first because the tree's leaf is then copied from them.
  world.updateSingleAabb(native.object.get());
  if (native.staticLeaf != nullptr) {
    btDbvtVolume bounds = ProxyBounds(*native.object);
    staticBounds.update(native.staticLeaf, bounds);
    staticLeavesStale = true;
  }
}

void PhysicsWorld::Impl::QueueCollider(ColliderNative& native) {
  // The flag keeps a record from being listed twice. The lists hold raw pointers, so removing a
  // collider or body also has to take it out of them.
  if (!native.queued) {
    native.queued = true;
    pendingColliders.push_back(&native);
  }
  structureDirty = true;
}

void PhysicsWorld::Impl::QueueBody(BodyNative& native) {
  if (!native.queued) {
    native.queued = true;
    pendingBodies.push_back(&native);
  }
  structureDirty = true;
}

void PhysicsWorld::Impl::UnsettleBelow(SceneObject& object) {
  // Covers the object itself and everything beneath it, including colliders held by a nearer body.
  // Settle finds that their holder is unchanged and leaves them where they are.
  for (const auto& component : object.Components()) {
    if (auto* collider = dynamic_cast<Collider*>(component.get()); collider != nullptr && collider->native != nullptr) {
      collider->native->settled = false;
      QueueCollider(*collider->native);
    }
  }
  for (SceneObject* child : object.Children()) UnsettleBelow(*child);
}

RigidBody* PhysicsWorld::Impl::FindHolder(const Collider& collider) const {
  RigidBody* holder = collider.Object().GetComponentInParent<RigidBody>();
  // A body without a record is not in the world and cannot hold parts, so the search goes on from
  // the parent of its object. Null means that the collider stands alone.
  while (holder != nullptr && holder->native == nullptr) {
    SceneObject* above = holder->Object().Parent();
    holder = above != nullptr ? above->GetComponentInParent<RigidBody>() : nullptr;
  }
  return holder;
}

void PhysicsWorld::Impl::AddBody(RigidBody& body) {
  auto native = std::make_unique<BodyNative>();
  native->body = &body;
  // Sync sorts by this number, so bodies enter Bullet in the order they joined, whatever order
  // they were queued in.
  native->order = nextBodyOrder++;
  // Room for its parts now: they are put in at the next sync, which may fall in a frame with nothing to make.
  native->parts.reserve(kPartsRoom);
  body.native = native.get();
  body.world = &owner;
  QueueBody(*native);
  bodies.push_back(std::move(native));
  // Colliders already in the world below it may be its parts now.
  UnsettleBelow(body.Object());
}

void PhysicsWorld::Impl::RemoveBody(RigidBody& body) {
  BodyNative* native = body.native;
  if (native == nullptr) return;
  if (native->rigid) {
    // Joints let go while the btRigidBody still exists, since Disconnect wakes both bodies and
    // Bullet's constraint refers to them. The joint records stay pending and can connect again
    // later.
    DisconnectJoints(*native->rigid);
    // Runs from the back because each removal shortens the list.
    for (int i = native->rigid->getNumConstraintRefs() - 1; i >= 0; --i) {
      world.removeConstraint(native->rigid->getConstraintRef(i));
    }
    RemoveObject(*native->rigid, true);
    // Bullet keeps the ignored bodies by address: a body made later at this one's address must not inherit it.
    for (const Ref<RigidBody>& other : body.ignored) {
      if (RigidBody* ignored = other.Get(); ignored != nullptr && ignored->native != nullptr && ignored->native->rigid) {
        ignored->native->rigid->setIgnoreCollisionCheck(native->rigid.get(), false);
      }
    }
  }
  // Its colliders look for the next body up, or stand alone.
  for (auto& collider : colliders) {
    if (collider->body != native) continue;
    collider->body = nullptr;
    collider->settled = false;
    QueueCollider(*collider);
  }
  // Has to happen before the record is erased below, or the next sync would follow a dangling
  // pointer.
  if (native->queued) std::erase(pendingBodies, native);
  body.native = nullptr;
  body.world = nullptr;
  std::erase_if(bodies, [native](const std::unique_ptr<BodyNative>& b) { return b.get() == native; });
  structureDirty = true;
}

void PhysicsWorld::Impl::AddCollider(Collider& collider) {
  // A refused collider gets no record. Its native pointer stays as it was, which is why
  // RemoveCollider has to cope with null.
  if (!ValidShape(collider.Shape())) {
    Log::Error("Physics: the collider on '{}' has no valid size and is left out of the world",
               collider.Object().Name());
    return;
  }
  auto native = std::make_unique<ColliderNative>();
  native->collider = &collider;
  collider.native = native.get();
  collider.world = &owner;
  collider.sequence = nextSequence++;
  QueueCollider(*native);
  colliders.push_back(std::move(native));
  // Room for the contacts of the colliders there are, made as one joins rather than when a later step
  // finds more touching pairs than ever before (both lists: they swap every step).
  const std::size_t room = kPairsPerCollider * colliders.size();
  // Reserving twice the need keeps this from happening for every collider: the 10th asks for room
  // for 20 pairs and gets at least 40, which lasts until there are more than 20 colliders.
  if (pairs.capacity() < room || previousPairs.capacity() < room) {
    pairs.reserve(2 * room);
    previousPairs.reserve(2 * room);
  }
}

void PhysicsWorld::Impl::RemoveCollider(Collider& collider) {
  ColliderNative* native = collider.native;
  if (native == nullptr) return;
  if (native->object) RemoveObject(*native->object, false);
  if (native->body != nullptr) {
    // Triggers are not among the parts, so for them this erases nothing.
    std::erase(native->body->parts, &collider);
    native->body->shapeDirty = true;
    QueueBody(*native->body);
    // The body's Bullet shape still points at this one until the sync rebuilds it.
    if (native->shape) retiredShapes.push_back(std::move(native->shape));
  }
  if (native->queued) std::erase(pendingColliders, native);
  collider.native = nullptr;
  collider.world = nullptr;
  std::erase_if(colliders, [native](const std::unique_ptr<ColliderNative>& c) { return c.get() == native; });
  structureDirty = true;
}

void PhysicsWorld::Impl::Sync() {
  // Makes a call without pending changes nearly free, so callers can sync whenever they need a
  // current world.
  if (!structureDirty) return;
  ++syncCount;
  // Joining order, as if each change had been brought in on its own: Bullet's results depend on the order
  // its objects were added in.
  std::sort(pendingColliders.begin(), pendingColliders.end(),
            [](const ColliderNative* a, const ColliderNative* b) { return a->collider->Sequence() < b->collider->Sequence(); });
  // Colliders come before bodies: settling moves parts from one body to another and queues both,
  // and RebuildBody then needs the parts' finished shapes.
  for (ColliderNative* native : pendingColliders) {
    native->queued = false;
    if (!native->settled) Settle(*native);
    if (native->reshape) Reshape(*native);
  }
  pendingColliders.clear();
  std::sort(pendingBodies.begin(), pendingBodies.end(),
            [](const BodyNative* a, const BodyNative* b) { return a->order < b->order; });
  for (BodyNative* native : pendingBodies) {
    native->queued = false;
    // A rebuild also covers a change of kind or size and clears those flags, so the lighter paths
    // are skipped.
    if (native->shapeDirty) {
      RebuildBody(*native);
      continue;
    }
    if (native->retype) RetypeBody(*native);
    if (native->reshape) ReshapeBody(*native);
  }
  pendingBodies.clear();
  // By now the queued bodies have taken their new shapes, so nothing should point at the old ones
  // when they are freed.
  retiredShapes.clear();
  // Joints come after the bodies because they need the btRigidBody objects made above.
  ConnectJoints();
  structureDirty = false;  // last: settling colliders queues their bodies
}

void PhysicsWorld::Impl::Settle(ColliderNative& native) {
  Collider& collider = *native.collider;
  native.settled = true;
  // Which body it belongs to: the nearest one in the world up its hierarchy.
  RigidBody* holder = FindHolder(collider);
  BodyNative* body = holder != nullptr ? holder->native : nullptr;
  // A change of holder affects two bodies: the old one loses a part and the new one may gain one,
  // so both are marked for a rebuild.
  if (body != native.body) {
    if (native.body != nullptr) {
      std::erase(native.body->parts, &collider);
      native.body->shapeDirty = true;
      QueueBody(*native.body);
    }
    if (body != nullptr) {
      if (!collider.IsTrigger()) {
        // Compound children in joining order.
        const auto at = std::upper_bound(body->parts.begin(), body->parts.end(), collider.Sequence(),
                                         [](std::uint32_t s, const Collider* part) { return s < part->Sequence(); });
        // The order also matters later: a part's position in this list is its child index in the
        // compound, which ColliderOf uses to turn a contact back into a collider.
        body->parts.insert(at, &collider);
      }
      body->shapeDirty = true;
      QueueBody(*body);
    }
    native.body = body;
  }
  if (!native.shape) {
    native.shape = BuildShape(collider.Shape(), collider.Object().LossyScale());
    // CombineMaterials reads the collider from here, so a shape needs this pointer before it can
    // touch anything.
    native.shape->setUserPointer(&collider);
    native.reshape = false;  // made from the current size
  }
  // A solid collider under a body is simulated as part of the body's shape. Triggers and colliders
  // without a body need a collision object of their own.
  const bool ownObject = body == nullptr || collider.IsTrigger();
  if (ownObject && !native.object) {
    native.object = std::make_unique<btCollisionObject>();
    native.object->setCollisionShape(native.shape.get());
    native.object->setUserIndex(static_cast<int>(NativeKind::Collider));
    native.object->setUserPointer(&native);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Triggers and colliders under bodies move with them, so the broadphase must not take them as static.
    flags |= body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    native.object->setCollisionFlags(flags);
    // A static collider never wakes, so bodies asleep on it keep their contact without being collided again.
    native.object->setActivationState(body != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const SceneObject& object = collider.Object();
    native.pushedPosition = object.Position();
    native.pushedRotation = object.Rotation();
    native.object->setWorldTransform(ColliderPose(collider, native.pushedPosition, native.pushedRotation));
    AddObject(*native.object, object.Layer(), false);
  } else if (!ownObject && native.object) {
    RemoveObject(*native.object, false);
    native.object.reset();
  }
}

void PhysicsWorld::Impl::Reshape(ColliderNative& native) {
  native.reshape = false;
  const Collider& collider = *native.collider;
  const SceneObject& object = collider.Object();
  std::unique_ptr<btCollisionShape> replaced;
  // Resizing in place is tried first because the body, its compound and the cached pairs can then
  // go on using the same shape.
  if (!ResizeShape(*native.shape, collider.Shape(), object.LossyScale())) {
    // Another kind of Bullet shape (a capsule shorter than its width is a sphere): swapped on the same objects.
    replaced = std::move(native.shape);
    native.shape = BuildShape(collider.Shape(), object.LossyScale());
    native.shape->setUserPointer(native.collider);
  }
  if (native.object) {
    // Cached pair algorithms are made for the shape types they met.
    if (replaced) CleanPairs(*native.object);
    native.object->setCollisionShape(native.shape.get());
    // Placed again from its object, as when it joined.
    native.pushedPosition = object.Position();
    native.pushedRotation = object.Rotation();
    native.object->setWorldTransform(ColliderPose(collider, native.pushedPosition, native.pushedRotation));
    RefreshBounds(native);
  }
  if (native.body != nullptr && !collider.IsTrigger()) {
    // Asks for the lighter path: ReshapeBody leaves the body in Bullet's world, where a rebuild
    // would take it out and add it again.
    native.body->reshape = true;
    QueueBody(*native.body);
  }
  // The body's shape may still hold the old one until its own turn in this sync.
  if (replaced) retiredShapes.push_back(std::move(replaced));
}

void PhysicsWorld::Impl::CleanPairs(btCollisionObject& object) {
  // Drops the cached collision algorithms of the object's pairs but keeps the pairs themselves;
  // Bullet makes fitting algorithms when it next needs them.
  if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
    world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
  }
}

btTransform PhysicsWorld::Impl::PartInBody(const SceneObject& bodyObject, const Collider& part) const {
  // Works from world poses, so the scales above the part are already in the distance. A body at
  // (0, 1, 0) and a part centred at (0, 3, 0), both unrotated, give an offset of (0, 2, 0).
  const glm::vec3 position = bodyObject.Position();
  const glm::quat inverse = glm::inverse(bodyObject.Rotation());
  const SceneObject& partObject = part.Object();
  const glm::quat partRotation = partObject.Rotation();
  const glm::vec3 centre = partObject.Position() + partRotation * (part.Center() * partObject.LossyScale());
  return ToBullet(inverse * (centre - position), inverse * partRotation);
}

btCollisionShape* PhysicsWorld::Impl::ComposeShape(BodyNative& native) {
  const SceneObject& object = native.body->Object();
  native.compound.reset();
  native.empty.reset();
  native.partsOnOwnObject = std::all_of(native.parts.begin(), native.parts.end(),
                                        [&object](const Collider* part) { return &part->Object() == &object; });
  // Makes Heard look for listeners again, because the set of parts has changed.
  native.heardVersion = ~0u;
  // A lone part that sits exactly at the body's origin needs no compound around it. ColliderOf
  // recognises this case by the missing compound, and ReshapeBody tests the same condition, so the
  // two must change together.
  if (native.parts.size() == 1 && &native.parts[0]->Object() == &object && native.parts[0]->Center() == glm::vec3(0.0f)) {
    return native.parts[0]->native->shape.get();
  }
  if (native.parts.empty()) {
    native.empty = std::make_unique<btEmptyShape>();
    return native.empty.get();
  }
  // The first argument turns off the compound's own bounds tree. Children are added in the order
  // of the parts, which keeps child index and part index equal.
  native.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(native.parts.size()));
  for (Collider* part : native.parts) native.compound->addChildShape(PartInBody(object, *part), part->native->shape.get());
  return native.compound.get();
}

btVector3 PhysicsWorld::Impl::LocalInertia(const BodyNative& native, const btCollisionShape& shape) const {
  const RigidBody& body = *native.body;
  btVector3 inertia(0.0f, 0.0f, 0.0f);
  if (body.IsKinematic()) return inertia;
  // There is no shape to work the inertia out from, so a tenth of the mass stands in on each axis:
  // mass 10 gives 1. With zero inertia the body could not be turned by torques.
  if (native.parts.empty()) return btVector3(1.0f, 1.0f, 1.0f) * body.Mass() * 0.1f;
  shape.calculateLocalInertia(body.Mass(), inertia);
  return inertia;
}

void PhysicsWorld::Impl::RebuildBody(BodyNative& native) {
  native.shapeDirty = false;
  native.reshape = false;
  native.retype = false;
  RigidBody& body = *native.body;
  const SceneObject& object = body.Object();
  btCollisionShape* shape = ComposeShape(native);
  const bool dynamic = !body.IsKinematic();
  const btVector3 inertia = LocalInertia(native, *shape);
  // A body new to Bullet starts with the velocities set on it while it waited; an existing one
  // keeps those it has now. Both are set again after the body is added, so a rebuild does not stop
  // it.
  btVector3 velocity = ToBullet(native.pending.velocity), spin = ToBullet(native.pending.spin);
  if (native.rigid) {
    velocity = native.rigid->getLinearVelocity();
    spin = native.rigid->getAngularVelocity();
    RemoveObject(*native.rigid, true);
    native.rigid->setCollisionShape(shape);
    native.rigid->setMassProps(dynamic ? body.Mass() : 0.0f, inertia);
    // A move by game code since the last step is pushed before the step, from what was last written: a
    // rebuild takes it now, or it would be lost.
    if (ObjectPosition(object) != native.writtenPosition || ObjectRotation(object) != native.writtenRotation) {
      const btTransform pose = ToBullet(object.Position(), object.Rotation());
      native.rigid->setWorldTransform(pose);
      native.rigid->setInterpolationWorldTransform(pose);
    }
  } else {
    // No motion state is given: SyncBeforeStep and WriteBackAfterStep carry the poses instead.
    btRigidBody::btRigidBodyConstructionInfo info(dynamic ? body.Mass() : 0.0f, nullptr, shape, inertia);
    native.rigid = std::make_unique<btRigidBody>(info);
    // The index tells BodyOf and ColliderOf which record type the user pointer leads to, so the
    // two have to be set together.
    native.rigid->setUserIndex(static_cast<int>(NativeKind::Body));
    native.rigid->setUserPointer(&native);
    native.rigid->setWorldTransform(ToBullet(object.Position(), object.Rotation()));
    native.rigid->setInterpolationWorldTransform(native.rigid->getWorldTransform());
  }
  // The world-space tensor depends on the rotation, so this follows the pose and the mass.
  native.rigid->updateInertiaTensor();
  native.lastGood = native.rigid->getWorldTransform();
  native.writtenPosition = ObjectPosition(object);
  native.writtenRotation = ObjectRotation(object);
  // Settings go on before the body is added, because Bullet gives an added dynamic body the
  // world's gravity unless its flags forbid it.
  ApplyBodySettings(native);
  AddObject(*native.rigid, object.Layer(), true);
  native.rigid->setLinearVelocity(velocity);
  native.rigid->setAngularVelocity(spin);
  for (const Ref<RigidBody>& other : body.ignored) {
    if (RigidBody* ignored = other.Get(); ignored != nullptr && ignored->native != nullptr && ignored->native->rigid) {
      native.rigid->setIgnoreCollisionCheck(ignored->native->rigid.get(), true);
      ignored->native->rigid->setIgnoreCollisionCheck(native.rigid.get(), true);
    }
  }
  // Comes last, since pushes need the final mass and inertia and a requested sleep must clear the
  // velocities restored above.
  ApplyPending(native);
}

void PhysicsWorld::Impl::RetypeBody(BodyNative& native) {
  native.retype = false;
  RigidBody& body = *native.body;
  btRigidBody& rigid = *native.rigid;
  const SceneObject& object = body.Object();
  // A kinematic body gets mass 0, which makes Bullet flag it as static. ApplyBodySettings below
  // replaces the flags, so it has to come afterwards.
  rigid.setMassProps(body.IsKinematic() ? 0.0f : body.Mass(), LocalInertia(native, *rigid.getCollisionShape()));
  rigid.updateInertiaTensor();
  // As in a rebuild: a move by game code since the last step is taken now.
  if (ObjectPosition(object) != native.writtenPosition || ObjectRotation(object) != native.writtenRotation) {
    const btTransform pose = ToBullet(object.Position(), object.Rotation());
    rigid.setWorldTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
    native.writtenPosition = ObjectPosition(object);
    native.writtenRotation = ObjectRotation(object);
  }
  native.lastGood = rigid.getWorldTransform();
  ApplyBodySettings(native);  // the kind's flags and activation, and the gravity a dynamic body needs
  ApplyPending(native);
}

void PhysicsWorld::Impl::ReshapeBody(BodyNative& native) {
  native.reshape = false;
  RigidBody& body = *native.body;
  btRigidBody& rigid = *native.rigid;
  const SceneObject& object = body.Object();
  btCollisionShape* current = rigid.getCollisionShape();
  // The same condition as in ComposeShape: whether the body should use its one part's shape
  // directly.
  const bool single =
      native.parts.size() == 1 && &native.parts[0]->Object() == &object && native.parts[0]->Center() == glm::vec3(0.0f);
  bool inPlace = false;
  if (single) {
    inPlace = current == native.parts[0]->native->shape.get();
  } else if (native.compound && current == native.compound.get() &&
             native.compound->getNumChildShapes() == static_cast<int>(native.parts.size())) {
    inPlace = true;
    for (int i = 0; i < native.compound->getNumChildShapes(); ++i) {
      // Each child must be the shape of the part at the same index. A part whose shape was swapped
      // in Reshape fails this test, and the compound is then made anew.
      inPlace = inPlace && native.compound->getChildShape(i) == native.parts[static_cast<std::size_t>(i)]->native->shape.get();
    }
    if (inPlace) {
      for (int i = 0; i < native.compound->getNumChildShapes(); ++i) {
        // Passing false puts off the bounds, which are worked out once after the loop instead of
        // for each child.
        native.compound->updateChildTransform(i, PartInBody(object, *native.parts[static_cast<std::size_t>(i)]), false);
      }
      native.compound->recalculateLocalAabb();
    }
  }
  if (!inPlace) {
    // The cached algorithms were chosen for the old shape's type and have to go before the body
    // gets another.
    CleanPairs(rigid);
    rigid.setCollisionShape(ComposeShape(native));
  }
  rigid.setMassProps(body.IsKinematic() ? 0.0f : body.Mass(), LocalInertia(native, *rigid.getCollisionShape()));
  rigid.updateInertiaTensor();
  ApplyBodySettings(native);  // the sweep radius follows the shape
  world.updateSingleAabb(&rigid);
}

void PhysicsWorld::Impl::ApplyPending(BodyNative& native) {
  PendingMotion& pending = native.pending;
  btRigidBody& rigid = *native.rigid;
  if (pending.pushed) {
    rigid.applyCentralForce(pending.force);
    rigid.applyTorque(pending.torque);
    if (!pending.angularAcceleration.isZero()) {
      // Bullet takes torque, not angular acceleration, so it is multiplied by the inertia: 3
      // rad/s² on an inertia of 2 becomes a torque of 6.
      rigid.applyTorque(rigid.getInvInertiaTensorWorld().inverse() * pending.angularAcceleration);
    }
    rigid.applyCentralImpulse(pending.impulse);
    rigid.applyTorqueImpulse(pending.torqueImpulse);
    rigid.activate(true);
  }
  // Handled after the pushes, so a dynamic body with both pending ends up asleep with no velocity.
  if (pending.sleep) {
    rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rigid.setActivationState(ISLAND_SLEEPING);
  }
  // Cleared so that the next sync does not apply the same pushes again.
  pending = PendingMotion{};
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyNative& native) {
  RigidBody& body = *native.body;
  btRigidBody& rigid = *native.rigid;
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (body.IsKinematic()) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Keeps Bullet from putting the body to sleep, so it goes on following its object.
    rigid.setActivationState(DISABLE_DEACTIVATION);
  } else if (rigid.getActivationState() == DISABLE_DEACTIVATION) {
    // The plain setter refuses to leave DISABLE_DEACTIVATION, so a body that turns dynamic has to
    // be forced out of it or it could not sleep again.
    rigid.forceActivationState(ACTIVE_TAG);
  }
  rigid.setCollisionFlags(flags);
  rigid.setFlags(body.UseGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
  // Bullet stores gravity as a force, multiplied by the mass, so this has to run after
  // setMassProps. The flag above keeps Bullet from putting the world's gravity back.
  rigid.setGravity(body.UseGravity() ? world.getGravity() : btVector3(0.0f, 0.0f, 0.0f));
  rigid.setDamping(LinearDamping(body.Drag()), LinearDamping(body.AngularDrag()));
  const Freeze freeze = body.Constraints();
  rigid.setLinearFactor(ToBullet(LinearFactor(freeze)));
  rigid.setAngularFactor(ToBullet(AngularFactor(freeze)));
  if (body.Detection() == CollisionDetection::Continuous) {
    btVector3 centre;
    btScalar radius = 0.0f;
    rigid.getCollisionShape()->getBoundingSphere(centre, radius);
    btVector3 low, high;
    rigid.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 extent = (high - low) * 0.5f;
    // The thinnest side decides when sweeping starts. Half extents (0.5, 0.2, 1) give 0.2, so
    // motion beyond 0.1 in a step is swept with a sphere of radius 0.18. The floor of 0.01 keeps
    // very thin shapes from reaching 0, which would turn sweeping off.
    const float smallest = std::max(0.01f, std::min({extent.x(), extent.y(), extent.z()}));
    rigid.setCcdMotionThreshold(smallest * 0.5f);
    rigid.setCcdSweptSphereRadius(smallest * 0.9f);
  } else {
    // A threshold of 0 turns Bullet's sweep off, which also clears what an earlier Continuous
    // setting left.
    rigid.setCcdMotionThreshold(0.0f);
    rigid.setCcdSweptSphereRadius(0.0f);
  }
}

void PhysicsWorld::Impl::Step(float step) {
  fixedStep = step;
  Sync();
  SyncBeforeStep();
  const auto started = std::chrono::steady_clock::now();
  // With 0 substeps Bullet advances once by exactly the given time, instead of keeping a clock of
  // its own and interpolating.
  world.stepSimulation(step, 0, step);
  lastBulletStepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Objects get their new poses before the contacts go out, so listeners see the scene as it is
  // after the step.
  WriteBackAfterStep();
  CollectContacts();
  DispatchContacts();
}

void PhysicsWorld::Impl::SyncBeforeStep() {
  for (auto& native : bodies) {
    btRigidBody& rigid = *native->rigid;
    // Kept because the solver changes velocities during the step: AddPair needs the speeds from
    // before it to report how fast two colliders met.
    native->velocityBeforeStep = rigid.getLinearVelocity();
    native->spinBeforeStep = rigid.getAngularVelocity();
    SceneObject& object = native->body->Object();
    if (native->body->IsKinematic()) {
      // Drawn frames blend it from where it was to where it is sent, as they blend a dynamic body's step.
      native->stepStartPosition = ObjectPosition(object);
      native->stepStartRotation = ObjectRotation(object);
      btTransform target = native->hasKinematicTarget ? native->kinematicTarget
                                                      : ToBullet(object.Position(), object.Rotation());
      // The body reaches its target within this step; its object goes there too, or the next step would
      // pull the body back to where the object was left.
      if (native->hasKinematicTarget) object.SetPose(FromBullet(target.getOrigin()), FromBullet(target.getRotation()));
      native->hasKinematicTarget = false;
      // Leaves the interpolation pose alone on purpose: Bullet works out a kinematic body's
      // velocity from the difference between the two, and with it how hard the body pushes others.
      rigid.setWorldTransform(target);
      native->writtenPosition = ObjectPosition(object);
      native->writtenRotation = ObjectRotation(object);
      native->blending = true;
      continue;
    }
    const glm::vec3 position = ObjectPosition(object);
    const glm::quat rotation = ObjectRotation(object);
    // The comparison is exact. It works because the written pose was read back from the object,
    // not taken from Bullet.
    if (position != native->writtenPosition || rotation != native->writtenRotation) {
      // Moved by game code: teleport, keeping the velocity.
      const btTransform pose = ToBullet(object.Position(), object.Rotation());
      rigid.setWorldTransform(pose);
      rigid.setInterpolationWorldTransform(pose);
      rigid.activate(true);
      native->writtenPosition = position;
      native->writtenRotation = rotation;
    }
    // Drawn frames blend from here: a teleported body starts from where it was put, not where it was.
    native->stepStartPosition = position;
    native->stepStartRotation = rotation;
    native->blending = false;
  }
  for (auto& native : colliders) {
    if (!native->object || native->body == nullptr) continue;  // static: placed once
    const SceneObject& object = native->collider->Object();
    const glm::vec3 position = object.Position();
    const glm::quat rotation = object.Rotation();
    // An unmoved collider skips the update of its bounds; parents count too, as these are world
    // poses.
    if (position == native->pushedPosition && rotation == native->pushedRotation) continue;
    native->pushedPosition = position;
    native->pushedRotation = rotation;
    native->object->setWorldTransform(ColliderPose(*native->collider, position, rotation));
    RefreshBounds(*native);
  }
}

void PhysicsWorld::Impl::WriteBackAfterStep() {
  for (auto& native : bodies) {
    btRigidBody& rigid = *native->rigid;
    RigidBody& body = *native->body;
    // Kinematic bodies already wrote their pose before the step. A sleeping body has not moved, so
    // its object is left alone and its blending flag stays false.
    if (body.IsKinematic() || !rigid.isActive()) continue;
    const btTransform& pose = rigid.getWorldTransform();
    if (!IsFinite(pose) || !IsFinite(rigid.getLinearVelocity()) || !IsFinite(rigid.getAngularVelocity())) {
      Log::Error("Physics: the body of '{}' went to NaN or infinity; put back at rest at its last good pose",
                 body.Object().Name());
      rigid.setWorldTransform(native->lastGood);
      rigid.setInterpolationWorldTransform(native->lastGood);
      rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
      rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
      rigid.clearForces();
    }
    // Reached after the check above, so the fallback stays finite: a failed body has just been put
    // back to this very pose.
    native->lastGood = rigid.getWorldTransform();
    SceneObject& object = body.Object();
    object.SetPose(FromBullet(native->lastGood.getOrigin()), FromBullet(native->lastGood.getRotation()));
    // Read back instead of stored from Bullet: for an object with a parent, the trip through local
    // space can change the last digits, and the next step would take that for a move by game code.
    native->writtenPosition = ObjectPosition(object);
    native->writtenRotation = ObjectRotation(object);
    native->blending = true;
  }
}

void PhysicsWorld::Impl::BlendForDrawing(float alpha) {
  for (auto& native : bodies) {
    RigidBody& body = *native->body;
    native->drawnBlended = false;
    // The flag is false for bodies that slept through the last step, which are drawn where they
    // stand.
    if (!native->blending || !body.Interpolates()) continue;
    SceneObject& object = body.Object();
    // Game code may have put the object elsewhere since the step (a teleport): that is where it is drawn.
    if (ObjectPosition(object) != native->writtenPosition || ObjectRotation(object) != native->writtenRotation) continue;
    // The local pose is kept, so RestoreAfterDrawing can put back the same numbers without a
    // conversion.
    native->heldLocalPosition = object.LocalPosition();
    native->heldLocalRotation = object.LocalRotation();
    native->drawnBlended = true;
    // Alpha 0 is the start of the last step and 1 its end: from x = 1 to x = 3, alpha 0.25 draws
    // the body at 1.5.
    object.SetPose(glm::mix(native->stepStartPosition, native->writtenPosition, alpha),
                   glm::slerp(native->stepStartRotation, native->writtenRotation, alpha));
  }
}

void PhysicsWorld::Impl::RestoreAfterDrawing() {
  // In reverse, so that a body under another one gets back its local pose after its parent did.
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
    BodyNative& native = **it;
    // Bodies that BlendForDrawing skipped hold no saved pose from this frame, so they must be left
    // as they are.
    if (!native.drawnBlended) continue;
    native.drawnBlended = false;
    native.body->Object().SetLocalPose(native.heldLocalPosition, native.heldLocalRotation);
  }
}

BodyNative* PhysicsWorld::Impl::BodyOf(const btCollisionObject* object) const {
  // An object that is not a body belongs to a collider, whose body is null when it stands alone.
  if (object->getUserIndex() == static_cast<int>(NativeKind::Body)) return static_cast<BodyNative*>(object->getUserPointer());
  return static_cast<ColliderNative*>(object->getUserPointer())->body;
}

Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int childIndex) const {
  if (object->getUserIndex() == static_cast<int>(NativeKind::Collider)) {
    return static_cast<ColliderNative*>(object->getUserPointer())->collider;
  }
  const auto* body = static_cast<const BodyNative*>(object->getUserPointer());
  if (body->parts.empty()) return nullptr;
  // Without a compound the body uses its single part's shape directly, and the child index from
  // Bullet means nothing.
  if (body->compound == nullptr) return body->parts.front();
  // Within a compound the index selects the part, so one out of range yields null, and callers
  // have to check for it.
  if (childIndex < 0 || childIndex >= static_cast<int>(body->parts.size())) return nullptr;
  return body->parts[static_cast<std::size_t>(childIndex)];
}

bool PhysicsWorld::Impl::PassesFilter(const btCollisionObject* object, std::uint32_t layerMask,
                                      QueryTriggers triggers) const {
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  // An object without a proxy is not in the broadphase, so it has no layer to test.
  if (proxy == nullptr) return false;
  // Uses the layer the object was added with: on layer 3 its group is 8, so a mask of 8 passes and
  // a mask of 4 does not.
  if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask) == 0) return false;
  // Settle sets this flag on triggers alone, so it tells them apart without looking up the
  // collider.
  if (triggers == QueryTriggers::Ignore && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
    return false;
  }
  return true;
}

}  // namespace tumble
