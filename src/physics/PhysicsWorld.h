#pragma once

#include "engine/EngineSystem.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace tumble {

class Collider;
class Engine;
class RigidBody;
class SceneObject;

/// What a ray or sweep hit.
struct RaycastHit {
  Collider* collider = nullptr;
  RigidBody* body = nullptr;  ///< nullptr for a static collider
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;      ///< metres from the query's origin along its direction
};

/// What a bounds query found: a body, or a collider standing alone, with the box the broadphase holds for it.
struct BoundsHit {
  RigidBody* body = nullptr;      ///< nullptr for a static collider
  Collider* collider = nullptr;   ///< the static collider (or a trigger); nullptr for a body, which may have several
  glm::vec3 low{0.0f};            ///< world box as of the last step, Bullet's contact margin included
  glm::vec3 high{0.0f};
};

/// Whether queries report trigger colliders.
enum class QueryTriggers { Collide, Ignore };

/// Every layer, for queries.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// The rigid-body world of the engine's scene, on Bullet. It steps once per engine physics step, after the
/// components' physics ticks: kinematic bodies and moved objects are pushed in, the world steps, dynamic
/// bodies' poses are written back to their objects, then contact and trigger callbacks are delivered.
/// Gravity is −9.81 m/s² on y. Queries see the world as of the last change and never allocate (the first
/// one after a change first brings the change in: that sync is the change's cost, not the query's).
///
/// Components joining, leaving or changing shape are brought into Bullet at known points only: before each
/// step, and by the first query after a change. Getters never do that work: a body not yet in Bullet answers
/// from what was set on it, a collider's body is found from the hierarchy.
class PhysicsWorld : public EngineSystem {
public:
  /// Adds itself to `engine`'s systems; remove it (or destroy it) before the engine goes.
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world of `engine`, or nullptr when it has none.
  static PhysicsWorld* Of(Engine& engine);

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& value);
  /// Whether objects on layers `a` and `b` collide (default: every pair does). Symmetric.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  /// The closest hit along the ray within `maxDistance`, into `hit`.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
               std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  /// Every hit along the ray, nearest first, at most `hits.size()`; returns how many were written.
  int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::span<RaycastHit> hits,
                 std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  /// Sweeps a sphere of `radius` from `origin` along `direction`; the first hit within `maxDistance`.
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                  RaycastHit& hit, std::uint32_t layerMask = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::Collide);
  /// Colliders overlapping the sphere, at most `results.size()`, each once; returns how many were written.
  int OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                    std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  /// Colliders overlapping the box (half-extents, turned by `rotation`), as OverlapSphere.
  int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                 std::span<Collider*> results, std::uint32_t layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);

  /// Bodies and colliders whose broadphase boxes overlap the box from `low` to `high`, at most `results.size()`,
  /// each once; returns how many were written (a full buffer may have left some out). No exact shape test: the
  /// cheap first pass of a nearness check, a walk of the broadphase's trees.
  int OverlapBounds(const glm::vec3& low, const glm::vec3& high, std::span<BoundsHit> results,
                    std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);

  /// Bodies and static colliders in the world.
  int BodyCount() const;
  /// How many times pending changes were brought into Bullet (for tests and benchmarks: building a whole
  /// character should take one).
  int SyncCount() const;
  /// Wall-clock seconds Bullet's own step took in the last physics step (for benchmarks: the rest of the
  /// frame is the cost of the layers above it).
  double LastBulletStepSeconds() const;

  /// Drawing between steps: while on, each frame is drawn with every body that interpolates
  /// (RigidBody::Interpolates) at its pose blended between the last two steps by how far game time has run
  /// into the next one (a kinematic body from where it was to where it was sent), and the true poses are back
  /// before the frame ends, so the simulation is the same either way. Off by default: a run that draws
  /// nothing needs none of it.
  void SetInterpolation(bool on);
  bool Interpolation() const;

  void PhysicsStep(float step) override;
  void BeforeRender() override;
  void AfterRender() override;
  void SceneUnloading() override;

  struct Impl;  // Bullet's objects, defined in BulletWorld.h inside this layer only

private:
  friend class Collider;
  friend class Joint;
  friend class RigidBody;

  Impl& Native() { return *impl; }

  Engine& engine;
  std::unique_ptr<Impl> impl;
};

}  // namespace tumble
