#pragma once

// Inside the physics layer only: Bullet's objects behind PhysicsWorld, RigidBody and Collider.

#include "physics/Collider.h"
#include "physics/Contact.h"
#include "physics/Joint.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

#include "engine/Ref.h"

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// Our objects cross the library boundary by layout: a build whose btScalar differs from the library's reads
// garbage in every Bullet call.
static_assert(sizeof(btScalar) == sizeof(float),
              "Debian's libbullet-dev is single precision: BT_USE_DOUBLE_PRECISION must match the library linked "
              "(leave it undefined, or link bullet-float64 and define it everywhere)");

namespace tumble {

inline btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat FromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

/// Bullet's linear and angular factors for the axes a body may not move or turn along.
inline glm::vec3 LinearFactor(Freeze freeze) {
  return {Has(freeze, Freeze::PositionX) ? 0.0f : 1.0f, Has(freeze, Freeze::PositionY) ? 0.0f : 1.0f,
          Has(freeze, Freeze::PositionZ) ? 0.0f : 1.0f};
}
inline glm::vec3 AngularFactor(Freeze freeze) {
  return {Has(freeze, Freeze::RotationX) ? 0.0f : 1.0f, Has(freeze, Freeze::RotationY) ? 0.0f : 1.0f,
          Has(freeze, Freeze::RotationZ) ? 0.0f : 1.0f};
}

/// The rotation whose x column is `x` and whose y column is `y` made square to it (both of any length but
/// zero; a `y` along `x` is replaced by some square axis).
inline glm::quat FrameFromAxes(const glm::vec3& x, const glm::vec3& y) {
  const glm::vec3 ax = glm::normalize(x);
  glm::vec3 ay = y - ax * glm::dot(ax, y);
  if (glm::length(ay) < 1e-4f * glm::length(y) || glm::length(ay) < 1e-6f) {
    ay = std::abs(ax.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    ay -= ax * glm::dot(ax, ay);
  }
  ay = glm::normalize(ay);
  return glm::normalize(glm::quat_cast(glm::mat3(ax, ay, glm::cross(ax, ay))));
}

/// Whether a collider's size can make a shape (positive and finite).
bool ValidShape(const ColliderShape& shape);
/// The Bullet shape for `shape` on an object of `scale` (a capsule shorter than its width is a sphere).
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& shape, const glm::vec3& scale);
/// Changes `shape` in place to what BuildShape makes for `wanted`; false when that is another kind of Bullet
/// shape. It sets the fields Bullet's constructors set, so the shape is the same as a new one.
bool ResizeShape(btCollisionShape& shape, const ColliderShape& wanted, const glm::vec3& scale);

/// Bullet's world, opened up for the contacts it makes for continuous collision detection: they live outside
/// the dispatcher's list and carry the impulse of a fast body's impact.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  /// The predictive manifolds of the last step (released when the next step begins).
  const btAlignedObjectArray<btPersistentManifold*>& PredictiveManifolds() const { return m_predictiveManifolds; }
};

/// Bullet's dispatcher, less the pairs that can never touch: two solid objects of which neither is dynamic
/// (a kinematic body against a static collider or another kinematic body) push nothing and are heard by no one.
class Dispatcher : public btCollisionDispatcher {
public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    constexpr int kTrigger = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject() &&
        ((a->getCollisionFlags() | b->getCollisionFlags()) & kTrigger) == 0) {
      return false;
    }
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

/// What a Bullet collision object stands for (its user index).
enum class NativeKind : int { Body = 1, Collider = 2 };

/// A collider in the world: either a part of a body's shape, or an object of its own (static, or trigger).
struct ColliderNative {
  Collider* collider = nullptr;
  std::unique_ptr<btCollisionShape> shape;      // scaled, built at the sync after the collider joins
  std::unique_ptr<btCollisionObject> object;    // own object when static or a trigger
  BodyNative* body = nullptr;                   // the body it is a part of, or that carries its trigger
  bool listened = false;                        // a ContactListener is on its object or its body's object
  bool wantsStay = false;                       // one of those listeners wants OnContactStay
  std::uint32_t listenedObjectVersion = ~0u;    // the components versions `listened` was found at
  std::uint32_t listenedBodyVersion = ~0u;
  glm::vec3 pushedPosition{0.0f};               // own object's pose as last pushed
  glm::quat pushedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool settled = false;                         // `body`, `shape` and `object` agree with the hierarchy
  bool reshape = false;                         // its size or centre changed: the shape is edited at the next sync
  bool queued = false;                          // on the world's list of pending colliders
  btDbvtNode* staticLeaf = nullptr;             // its own static object's leaf in the world's staticBounds
};

/// What game code did to a body that is not built yet, or whose mass or kind changes at the next sync: the
/// sync replays it onto the body it builds. Forces and impulses are in world space, as given.
struct PendingMotion {
  glm::vec3 velocity{0.0f};          // a body not built yet: what Velocity() answers
  glm::vec3 spin{0.0f};
  btVector3 force{0.0f, 0.0f, 0.0f};  // newtons, through the centre
  btVector3 torque{0.0f, 0.0f, 0.0f};  // newton-metres
  btVector3 angularAcceleration{0.0f, 0.0f, 0.0f};  // rad/s², needs the inertia the sync makes
  btVector3 impulse{0.0f, 0.0f, 0.0f};  // newton-seconds, through the centre
  btVector3 torqueImpulse{0.0f, 0.0f, 0.0f};
  bool pushed = false;               // any of the forces or impulses is set
  bool sleep = false;                // Sleep() was asked for before the body was built
};

/// A body in the world.
struct BodyNative {
  // What every step reads and writes of each body comes first, on as few cache lines as it can: the
  // world runs through all of its bodies before and after each step.
  RigidBody* body = nullptr;
  std::unique_ptr<btRigidBody> rigid;
  glm::vec3 writtenPosition{0.0f};              // the object's pose as the world last wrote it
  glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 stepStartPosition{0.0f};            // the object's pose when the last step began: drawn frames
  glm::quat stepStartRotation{1.0f, 0.0f, 0.0f, 0.0f};  // blend from it to the written pose
  bool blending = false;                        // the last step moved the body from its start pose
  bool hasKinematicTarget = false;
  // Whether a ContactListener is on its object, found at the object's components version `heardVersion`:
  // when every part sits on the body's own object (a chick's capsule, a limb's), that answers for all of
  // its contacts without finding the part.
  bool partsOnOwnObject = false;
  bool heard = false;
  std::uint32_t heardVersion = ~0u;
  btVector3 velocityBeforeStep{0.0f, 0.0f, 0.0f};  // contacts report the approach, not the solver's result
  btVector3 spinBeforeStep{0.0f, 0.0f, 0.0f};
  btTransform lastGood;                         // pose of the last finite step

  std::unique_ptr<btCompoundShape> compound;    // when the shape is not a single centred part
  std::unique_ptr<btEmptyShape> empty;          // when it has no solid part
  std::vector<Collider*> parts;                 // solid colliders, in compound child order (joining order)
  bool shapeDirty = true;                       // built or rebuilt (removed and added again) at the next sync
  bool reshape = false;                         // a part's size or centre changed: edited in place at the next sync
  bool retype = false;                          // its mass or kind changed: changed in place at the next sync
  bool queued = false;                          // on the world's list of pending bodies
  std::uint32_t order = 0;                      // joining order: pending bodies are built in it
  PendingMotion pending;
  btTransform kinematicTarget;
  glm::vec3 heldLocalPosition{0.0f};            // the object's true local pose while a frame is drawn blended
  glm::quat heldLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool drawnBlended = false;
};

/// A joint in the world. Its constraint exists while both bodies are in the world; the world owns it.
struct JointNative {
  ~JointNative();  // takes the constraint out of the world and clears the joint's link to it

  Joint* joint = nullptr;
  btDiscreteDynamicsWorld* world = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  btRigidBody* own = nullptr;        // the body on the joint's object
  btRigidBody* connected = nullptr;  // the connected body, or Bullet's fixed body for the world
  btTransform frameInOwn;            // the joint frame in each body's space, as taken at creation
  btTransform frameInConnected;
  float step = 1.0f / 60.0f;         // seconds per physics step, for impulse limits
  bool pending = true;               // the constraint is to be made at the next sync

  /// Removes the constraint from the world and deletes it; the joint is pending again.
  void Disconnect();
};

/// One touching pair of colliders, as seen after a step.
struct ContactPair {
  std::uint64_t key = 0;          // (lower sequence << 32) | higher sequence
  Ref<Collider> a;                // the lower sequence
  Ref<Collider> b;
  bool trigger = false;
  bool fresh = true;              // measured this step (a pair of sleeping bodies is carried over)
  float impulse = 0.0f;           // sum of the points' impulses, to pick among manifolds of one pair
  Contact contact;                // as `a` sees it
};

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  /// Brings the pending changes into Bullet, in joining order: colliders find their bodies and get their shapes
  /// and own objects, bodies are built, rebuilt or reshaped, joints are made. Does nothing when nothing is
  /// pending. Run before each step and by queries; never by a getter.
  void Sync();
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void Step(float step);
  void SyncBeforeStep();
  void WriteBackAfterStep();
  /// Puts every interpolating dynamic body's object at its pose `alpha` of the way from the last step's start
  /// to its end, keeping the true local poses; RestoreAfterDrawing puts them back exactly.
  void BlendForDrawing(float alpha);
  void RestoreAfterDrawing();
  void CollectContacts();
  void DispatchContacts();
  void RebuildBody(BodyNative& native);
  /// Places a settled collider: the body it belongs to, its shape, its own object.
  void Settle(ColliderNative& native);
  /// Edits the shape of a settled collider after a size or centre change, keeping its objects in the world.
  void Reshape(ColliderNative& native);
  /// Puts a body's changed parts into its shape and mass, keeping it in the world with its contacts and joints.
  void ReshapeBody(BodyNative& native);
  /// Gives a body in the world its new mass or kind in place, keeping its contacts and its place in Bullet's
  /// lists (taken out and put back, it would be solved after every body that joined since).
  void RetypeBody(BodyNative& native);
  /// The shape a body's parts make: a single centred part itself, else a compound (or an empty shape).
  btCollisionShape* ComposeShape(BodyNative& native);
  /// Replays what was done to the body before it was built or rebuilt.
  void ApplyPending(BodyNative& native);
  /// The nearest body in the world on the collider's object or above it, found from the hierarchy.
  RigidBody* FindHolder(const Collider& collider) const;
  /// Drops the pairs Bullet cached for `object`, with their contacts, after its shape changed kind.
  void CleanPairs(btCollisionObject& object);
  /// Where a part sits in its body's space (the body's object's frame).
  btTransform PartInBody(const SceneObject& bodyObject, const Collider& part) const;
  btVector3 LocalInertia(const BodyNative& native, const btCollisionShape& shape) const;
  void QueueCollider(ColliderNative& native);
  void QueueBody(BodyNative& native);
  /// Colliders at or below `object` look for their body again at the next sync (a body joined above them).
  void UnsettleBelow(SceneObject& object);
  void ApplyBodySettings(BodyNative& native);
  void AddObject(btCollisionObject& object, int layer, bool isRigid);
  void RemoveObject(btCollisionObject& object, bool isRigid);
  /// Bullet's bounds of a collider's own object, and its leaf in staticBounds, after it moved or changed size.
  void RefreshBounds(ColliderNative& native);
  /// Lists staticBounds' leaves again when the tree changed since they were listed.
  void RefreshStaticLeaves();
  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
  /// Whether anyone listens to the collider's contacts (cached per components version).
  bool Listened(Collider& collider) const;
  /// Listened for the collider of one side of a manifold; from the body's record when that answers.
  bool Heard(const btCollisionObject* object, int childIndex) const;
  bool WantsStay(Collider& collider) const;
  /// Adds the pair of one manifold to `pairs`; `predictive` manifolds count only where the solver pushed.
  void AddPair(const btPersistentManifold& manifold, bool predictive);
  BodyNative* BodyOf(const btCollisionObject* object) const;
  bool PassesFilter(const btCollisionObject* object, std::uint32_t layerMask, QueryTriggers triggers) const;
  float LinearDamping(float drag) const;
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  /// Makes the constraints of pending joints whose bodies are both in the world.
  void ConnectJoints();
  /// Drops every constraint that holds `rigid`, before the body leaves the world.
  void DisconnectJoints(const btRigidBody& rigid);

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration configuration;
  Dispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::unique_ptr<btOverlapFilterCallback> layerFilter;
  std::array<std::uint32_t, 32> layerMatrix{};  // bit b of row a: layers a and b collide

  std::vector<std::unique_ptr<BodyNative>> bodies;         // in joining order
  std::vector<std::unique_ptr<ColliderNative>> colliders;  // in joining order
  std::vector<ColliderNative*> pendingColliders;  // to settle or reshape at the next sync; kept for its capacity
  std::vector<BodyNative*> pendingBodies;         // to build, rebuild or reshape at the next sync
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // still held by a body until the next sync
  btNodeStack queryStack;  // overlap queries' broadphase walk, kept for its capacity
  // The static colliders' own objects again, in a tree of their own (leaves hold their broadphase proxies),
  // for the queries that can meet nothing else: a character's ground probe walks these few leaves instead of
  // Bullet's broadphase, where every body is (Bullet refreshes every object's bounds each step, so none rests
  // in its tree of fixed objects). Bullet's simulation does not use it.
  btDbvt staticBounds;
  // Its leaves again, in the order a walk of the tree meets them, for a query to test in a row: an arena's
  // floor and walls are cheaper to test one by one than to walk. Made again by the first query after the
  // tree changed.
  std::vector<const btDbvtNode*> staticLeaves;
  bool staticLeavesStale = true;
  std::array<int, 32> movingPerLayer{};  // objects in the world outside staticBounds, by layer
  std::uint32_t movingLayers = 0;        // the layers with any: a query that looks at none meets only static colliders
  bool structureDirty = false;                    // something is pending: the next sync has work
  int syncCount = 0;
  std::uint32_t nextSequence = 1;
  std::uint32_t nextBodyOrder = 1;
  float fixedStep = 1.0f / 60.0f;
  bool interpolation = false;  // frames are drawn with bodies blended between steps
  double lastBulletStepSeconds = 0.0;

  std::vector<ContactPair> pairs;          // touching after the last step, sorted by key
  std::vector<ContactPair> previousPairs;  // the step before
  std::vector<std::unique_ptr<JointNative>> joints;  // last: their constraints go before the bodies
};

}  // namespace tumble
