// One physics step through our layer (an engine frame with exactly one fixed step) against the same scene
// stepped by Bullet alone, built from the same broadphase, dispatcher and solver types, shapes, masses,
// poses, damping and friction. Scenes of spheres, boxes and capsules in a jittered grid drop onto a static
// floor box. Two windows per size, each after a warm-up: "falling" is the 60 steps right after the first
// step (bodies moving, landing, piling up), "resting" is 120 steps once the pile has settled (most bodies
// asleep; the counter "sleeping" says how many). The first step, which builds everything, is never timed.
//
// Counters per timed step: "heap/step" counts operator new (the goal for our layer is 0 at rest), and
// "bt/step" counts Bullet's own allocations through its allocator hooks, installed before any Bullet object
// exists. Each case runs five times (unless --benchmark_repetitions says otherwise) and keeps the minimum; in
// the console's format a table of ours against Bullet alone closes the run (the goal is at most 1.1×).
//
// "Query/..." cases probe the settled pile (with compound bodies and a trigger added) with rays, sphere
// sweeps and overlaps, counting heap and Bullet allocations per query (the goal is 0).

#include "AllocationCounter.h"

#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"

#include "engine/Engine.h"
#include "engine/EngineSystem.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/core.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFallingSteps = 60;
constexpr int kRestingSteps = 120;
constexpr int kMaxSettleSteps = 1800;  // 30 s of game time
constexpr int kRepetitions = 5;
constexpr int kLayers = 5;
constexpr float kSpacing = 1.6f;  // metres between grid cells, wider than any body
constexpr float kFriction = 0.6f;  // our layer's default material on both sides of every contact
// Stronger than the default so spheres and capsules stop rolling within the settle window; both sides use it.
constexpr float kAngularDrag = 1.0f;

// Bullet's allocations --------------------------------------------------------------------------------------

std::atomic<std::uint64_t> bulletAllocations{0};

void* BulletAlloc(std::size_t size) {
  bulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

void* BulletAllocAligned(std::size_t size, int alignment) {
  bulletAllocations.fetch_add(1, std::memory_order_relaxed);
  const auto align = static_cast<std::size_t>(std::max(alignment, static_cast<int>(sizeof(void*))));
  const std::size_t rounded = (size + align - 1) / align * align;
  return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

void BulletFree(void* block) { std::free(block); }

void InstallBulletHooks() {
  btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
  btAlignedAllocSetCustomAligned(&BulletAllocAligned, &BulletFree);
}

// The scene -------------------------------------------------------------------------------------------------

enum class Kind { Sphere, Box, Capsule };

struct BodyPlan {
  Kind kind = Kind::Sphere;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float mass = 1.0f;
};

constexpr float kSphereRadius = 0.4f;
constexpr glm::vec3 kBoxSize{0.7f, 0.5f, 0.6f};
constexpr float kCapsuleRadius = 0.25f;
constexpr float kCapsuleHeight = 1.0f;  // end to end, along x
constexpr glm::vec3 kFloorSize{400.0f, 1.0f, 400.0f};  // top face at y = 0

/// A repeatable value in [-1, 1] for body `index` and `salt`.
float Jitter(std::uint32_t index, std::uint32_t salt) {
  std::uint32_t x = index * 0x9E3779B1u + salt * 0x85EBCA77u;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return static_cast<float>(x & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu) * 2.0f - 1.0f;
}

std::vector<BodyPlan> MakeScene(int count) {
  const int perLayer = (count + kLayers - 1) / kLayers;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(perLayer))));
  std::vector<BodyPlan> plans(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto index = static_cast<std::uint32_t>(i);
    const int layer = i / perLayer;
    const int cell = i % perLayer;
    BodyPlan& plan = plans[static_cast<std::size_t>(i)];
    plan.kind = static_cast<Kind>(i % 3);
    plan.mass = plan.kind == Kind::Sphere ? 1.0f : plan.kind == Kind::Box ? 1.5f : 1.2f;
    plan.position = {(static_cast<float>(cell % side) - 0.5f * static_cast<float>(side)) * kSpacing + 0.15f * Jitter(index, 1),
                     1.0f + static_cast<float>(layer) * kSpacing + 0.1f * Jitter(index, 2),
                     (static_cast<float>(cell / side) - 0.5f * static_cast<float>(side)) * kSpacing + 0.15f * Jitter(index, 3)};
    const glm::vec3 axis = glm::normalize(glm::vec3(Jitter(index, 4), Jitter(index, 5), Jitter(index, 6)) + glm::vec3(0.0f, 0.0f, 0.01f));
    plan.rotation = glm::angleAxis(0.3f * Jitter(index, 7), axis);
  }
  return plans;
}

/// Bullet's linear damping for a drag per second, as our layer converts it.
float BulletDamping(float drag) {
  const double dt = kFrame;
  return static_cast<float>(std::clamp(1.0 - std::pow(1.0 / (1.0 + drag * dt), 1.0 / dt), 0.0, 1.0));
}

// Our layer -------------------------------------------------------------------------------------------------

/// Counts physics steps, to check that every frame runs exactly one.
struct StepCounter : EngineSystem {
  int steps = 0;
  void PhysicsStep(float) override { ++steps; }
};

struct OurScene {
  explicit OurScene(int count) {
    const std::vector<BodyPlan> plans = MakeScene(count);
    engine.RegisterScene("Bench", [this, &plans](Scene& scene) {
      SceneObject& floor = scene.CreateObject("Floor");
      floor.SetLocalPosition({0.0f, -0.5f * kFloorSize.y, 0.0f});
      floor.AddComponent<BoxCollider>().SetSize(kFloorSize);
      bodies.reserve(plans.size());
      for (const BodyPlan& plan : plans) {
        SceneObject& object = scene.CreateObject("Body");
        object.SetLocalPose(plan.position, plan.rotation);
        switch (plan.kind) {
          case Kind::Sphere: object.AddComponent<SphereCollider>().SetRadius(kSphereRadius); break;
          case Kind::Box: object.AddComponent<BoxCollider>().SetSize(kBoxSize); break;
          case Kind::Capsule: {
            auto& capsule = object.AddComponent<CapsuleCollider>();
            capsule.SetRadius(kCapsuleRadius);
            capsule.SetHeight(kCapsuleHeight);
            capsule.SetDirection(0);
            break;
          }
        }
        auto& body = object.AddComponent<RigidBody>();
        body.SetMass(plan.mass);
        body.SetAngularDrag(kAngularDrag);
        bodies.push_back(&body);
      }
    });
    engine.LoadSceneNow("Bench");
  }

  /// Runs `frames` frames and returns the physics steps they ran.
  int CountedFrames(int frames) {
    StepCounter counter;
    engine.AddSystem(counter);
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
    engine.RemoveSystem(counter);
    return counter.steps;
  }

  int Sleeping() const {
    return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](const RigidBody* b) { return b->IsSleeping(); }));
  }

  void Step() { engine.RunFrame(kFrame); }

  Engine engine;
  PhysicsWorld physics{engine};
  std::vector<RigidBody*> bodies;
};

// Bullet alone ----------------------------------------------------------------------------------------------

struct RawScene {
  explicit RawScene(int count) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // The solver settings our layer uses (penetrations resolved by split impulses only), so both sides do the same work.
    world.getSolverInfo().m_splitImpulse = 1;
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    floorShape = std::make_unique<btBoxShape>(btVector3(0.5f * kFloorSize.x, 0.5f * kFloorSize.y, 0.5f * kFloorSize.z));
    floor = std::make_unique<btCollisionObject>();
    floor->setCollisionShape(floorShape.get());
    floor->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f * kFloorSize.y, 0.0f)));
    // Bullet multiplies the two frictions of a contact; our layer averages two 0.6 materials to 0.6.
    floor->setFriction(std::sqrt(kFriction));
    // As Bullet files a static body: never awake, so bodies asleep on it are not collided with it again.
    floor->setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(floor.get());

    const std::vector<BodyPlan> plans = MakeScene(count);
    shapes.reserve(plans.size());
    bodies.reserve(plans.size());
    for (const BodyPlan& plan : plans) {
      std::unique_ptr<btCollisionShape> shape;
      switch (plan.kind) {
        case Kind::Sphere: shape = std::make_unique<btSphereShape>(kSphereRadius); break;
        case Kind::Box: shape = std::make_unique<btBoxShape>(btVector3(0.5f * kBoxSize.x, 0.5f * kBoxSize.y, 0.5f * kBoxSize.z)); break;
        case Kind::Capsule: shape = std::make_unique<btCapsuleShapeX>(kCapsuleRadius, kCapsuleHeight - 2.0f * kCapsuleRadius); break;
      }
      btVector3 inertia(0.0f, 0.0f, 0.0f);
      shape->calculateLocalInertia(plan.mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(plan.mass, nullptr, shape.get(), inertia);
      info.m_friction = std::sqrt(kFriction);
      info.m_linearDamping = 0.0f;
      info.m_angularDamping = BulletDamping(kAngularDrag);
      auto body = std::make_unique<btRigidBody>(info);
      const glm::quat& q = plan.rotation;
      body->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(plan.position.x, plan.position.y, plan.position.z)));
      body->setInterpolationWorldTransform(body->getWorldTransform());
      world.addRigidBody(body.get());
      shapes.push_back(std::move(shape));
      bodies.push_back(std::move(body));
    }
  }

  ~RawScene() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
    world.removeCollisionObject(floor.get());
  }
  RawScene(const RawScene&) = delete;
  RawScene& operator=(const RawScene&) = delete;

  int Sleeping() const {
    return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](const auto& b) { return !b->isActive(); }));
  }

  void Step() { world.stepSimulation(kFrame, 0, kFrame); }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::unique_ptr<btBoxShape> floorShape;
  std::unique_ptr<btCollisionObject> floor;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// Cases -----------------------------------------------------------------------------------------------------

enum class Phase { Falling, Resting };

/// Steps until every body sleeps (checked each half second), at most kMaxSettleSteps in all.
/// Returns the steps run before the window.
template <class World>
int Settle(World& scene, int stepsSoFar) {
  const int count = static_cast<int>(scene.bodies.size());
  int done = stepsSoFar;
  for (; done < kMaxSettleSteps && scene.Sleeping() < count; done += 30) {
    for (int i = 0; i < 30; ++i) scene.Step();
  }
  return done;
}

// Out of line so that a profiler can collect the timed window alone.
template <class World>
[[gnu::noinline]] void Measure(benchmark::State& state, World& scene, int stepsBefore) {
  const std::uint64_t heapBefore = bench::AllocationCount();
  const std::uint64_t bulletBefore = bulletAllocations.load();
  for (auto _ : state) scene.Step();
  const auto steps = static_cast<double>(state.iterations());
  state.counters["heap/step"] = static_cast<double>(bench::AllocationCount() - heapBefore) / steps;
  state.counters["bt/step"] = static_cast<double>(bulletAllocations.load() - bulletBefore) / steps;
  state.counters["sleeping"] = static_cast<double>(scene.Sleeping()) / static_cast<double>(scene.bodies.size());
  state.counters["settled"] = stepsBefore;
}

void BM_Ours(benchmark::State& state, int count, Phase phase) {
  OurScene scene(count);
  if (scene.CountedFrames(1) != 1) {
    state.SkipWithError("a frame of 1/60 s did not run exactly one physics step");
    return;
  }
  Measure(state, scene, phase == Phase::Resting ? Settle(scene, 1) : 1);
}

void BM_Raw(benchmark::State& state, int count, Phase phase) {
  RawScene scene(count);
  scene.Step();
  Measure(state, scene, phase == Phase::Resting ? Settle(scene, 1) : 1);
}

// Queries ---------------------------------------------------------------------------------------------------

enum class Query { Raycast, RaycastAll, SphereCast, OverlapSphere, OverlapBox };

constexpr int kQueryProbes = 256;  // probe positions spread over the pile, cycled through

/// The settled pile of `count` bodies, plus bodies of two parts each (compound shapes, as characters are)
/// and a trigger, so every kind of shape Bullet meets in the game is probed.
struct QueryScene {
  explicit QueryScene(int count) : scene(count) {
    Scene& world = scene.engine.GetScene();
    for (int i = 0; i < 16; ++i) {
      SceneObject& object = world.CreateObject("Pair");
      object.SetLocalPosition({-6.0f + 0.8f * static_cast<float>(i), 3.0f, -8.0f});
      auto& low = object.AddComponent<SphereCollider>();
      low.SetRadius(0.3f);
      low.SetCenter({0.0f, -0.3f, 0.0f});
      auto& high = object.AddComponent<CapsuleCollider>();
      high.SetRadius(0.2f);
      high.SetHeight(0.8f);
      high.SetCenter({0.0f, 0.3f, 0.0f});
      object.AddComponent<RigidBody>().SetMass(2.0f);
    }
    SceneObject& zone = world.CreateObject("Zone");
    zone.SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto& trigger = zone.AddComponent<BoxCollider>();
    trigger.SetSize({4.0f, 2.0f, 4.0f});
    trigger.SetTrigger(true);
    for (int i = 0; i < 600; ++i) scene.Step();
    const float half = 0.5f * kSpacing * std::ceil(std::sqrt(static_cast<float>(count) / kLayers));
    for (int i = 0; i < kQueryProbes; ++i) {
      const auto index = static_cast<std::uint32_t>(i);
      probes[static_cast<std::size_t>(i)] = {half * Jitter(index, 11), 0.5f + 1.5f * std::abs(Jitter(index, 12)), half * Jitter(index, 13)};
    }
  }

  /// Runs one query at probe `i`; returns the hits it wrote.
  int Run(Query query, int i) {
    const glm::vec3& at = probes[static_cast<std::size_t>(i % kQueryProbes)];
    PhysicsWorld& physics = scene.physics;
    switch (query) {
      case Query::Raycast: return physics.Raycast(at + glm::vec3(0.0f, 8.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 20.0f, hit) ? 1 : 0;
      case Query::RaycastAll:
        return physics.RaycastAll(at - glm::vec3(6.0f, 0.0f, 0.0f), {1.0f, 0.0f, 0.1f}, 12.0f, hits);
      case Query::SphereCast:
        return physics.SphereCast(at + glm::vec3(0.0f, 8.0f, 0.0f), 0.3f, {0.0f, -1.0f, 0.0f}, 20.0f, hit) ? 1 : 0;
      case Query::OverlapSphere: return physics.OverlapSphere(at, 1.2f, found);
      case Query::OverlapBox:
        return physics.OverlapBox(at, {1.0f, 0.5f, 0.8f}, glm::angleAxis(0.5f, glm::vec3(0.0f, 1.0f, 0.0f)), found);
    }
    return 0;
  }

  OurScene scene;
  std::array<glm::vec3, kQueryProbes> probes{};
  RaycastHit hit;
  std::array<RaycastHit, 16> hits{};
  std::array<Collider*, 32> found{};
};

/// Queries on a settled world: "heap/query" counts operator new and "bt/query" Bullet's own allocations
/// (both must be 0), "syncs/query" the times pending changes were brought in (0: nothing changed).
void BM_Query(benchmark::State& state, int count, Query query) {
  QueryScene world(count);
  for (int i = 0; i < kQueryProbes; ++i) world.Run(query, i);  // the first pass grows Bullet's traversal stacks
  const std::uint64_t heapBefore = bench::AllocationCount();
  const std::uint64_t bulletBefore = bulletAllocations.load();
  const int syncsBefore = world.scene.physics.SyncCount();
  std::int64_t hitCount = 0;
  int i = 0;
  for (auto _ : state) {
    const int written = world.Run(query, i++);
    benchmark::DoNotOptimize(written);
    hitCount += written;
  }
  const auto queries = static_cast<double>(state.iterations());
  state.counters["heap/query"] = static_cast<double>(bench::AllocationCount() - heapBefore) / queries;
  state.counters["bt/query"] = static_cast<double>(bulletAllocations.load() - bulletBefore) / queries;
  state.counters["syncs/query"] = static_cast<double>(world.scene.physics.SyncCount() - syncsBefore) / queries;
  state.counters["hits/query"] = static_cast<double>(hitCount) / queries;
}

// The closing table ---------------------------------------------------------------------------------------

struct Row {
  double oursMicros = 0.0, rawMicros = 0.0;
  double oursHeap = 0.0, oursBullet = 0.0, rawHeap = 0.0, rawBullet = 0.0, oursSleeping = 0.0, rawSleeping = 0.0;
};

/// Shows the runs through the reporter `--benchmark_format` asks for, and keeps each case's fastest run (the
/// "min" aggregate of its repetitions, or its one run) for the table.
class TableReporter : public benchmark::BenchmarkReporter {
public:
  TableReporter() : shown(benchmark::CreateDefaultDisplayReporter()) {}

  /// Whether the runs are shown as the console's text, which the table may follow (not JSON or CSV).
  bool ShowsText() const { return dynamic_cast<const benchmark::ConsoleReporter*>(shown.get()) != nullptr; }

  bool ReportContext(const Context& context) override { return shown->ReportContext(context); }
  void Finalize() override { shown->Finalize(); }

  void ReportRuns(const std::vector<Run>& reports) override {
    shown->ReportRuns(reports);
    for (const Run& run : reports) {
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "min") continue;
      const std::string name = run.run_name.function_name;  // "Ours/falling/1000"
      const std::size_t slash = name.find('/');
      if (slash == std::string::npos || name.starts_with("Query/")) continue;
      const bool ours = name.substr(0, slash) == "Ours";
      Row& row = rows[name.substr(slash + 1)];
      const double micros = run.GetAdjustedRealTime();
      double& kept = ours ? row.oursMicros : row.rawMicros;
      // The min aggregate follows its repetitions and wins; single runs keep the fastest seen.
      if (!aggregate && kept > 0.0 && kept <= micros) continue;
      const auto counter = [&run](const char* key) {
        const auto found = run.counters.find(key);
        return found != run.counters.end() ? found->second.value : 0.0;
      };
      kept = micros;
      (ours ? row.oursHeap : row.rawHeap) = counter("heap/step");
      (ours ? row.oursBullet : row.rawBullet) = counter("bt/step");
      (ours ? row.oursSleeping : row.rawSleeping) = counter("sleeping");
    }
  }

  void PrintTable() const {
    fmt::print("\n{:<16} {:>11} {:>11} {:>7} {:>10} {:>10} {:>10} {:>10} {:>16}\n", "case", "ours us", "raw us", "ratio",
               "heap ours", "bt ours", "heap raw", "bt raw", "asleep ours/raw");
    for (const auto& [name, row] : rows) {
      fmt::print("{:<16} {:>11.2f} {:>11.2f} {:>7.3f} {:>10.2f} {:>10.2f} {:>10.2f} {:>10.2f} {:>7.1f}%/{:.1f}%\n", name,
                 row.oursMicros, row.rawMicros, row.rawMicros > 0.0 ? row.oursMicros / row.rawMicros : 0.0, row.oursHeap,
                 row.oursBullet, row.rawHeap, row.rawBullet, row.oursSleeping * 100.0, row.rawSleeping * 100.0);
    }
  }

private:
  std::unique_ptr<benchmark::BenchmarkReporter> shown;
  std::map<std::string, Row> rows;
};

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

void Register() {
  for (const Phase phase : {Phase::Falling, Phase::Resting}) {
    for (const int count : {100, 1000, 5000}) {
      const std::string tail = fmt::format("{}/{}", phase == Phase::Falling ? "falling" : "resting", count);
      const int steps = phase == Phase::Falling ? kFallingSteps : kRestingSteps;
      for (const bool ours : {true, false}) {
        auto* bench = ours ? benchmark::RegisterBenchmark(("Ours/" + tail).c_str(), BM_Ours, count, phase)
                           : benchmark::RegisterBenchmark(("Raw/" + tail).c_str(), BM_Raw, count, phase);
        bench->Iterations(steps)
            ->ComputeStatistics("min", Minimum)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
  const std::pair<Query, const char*> queries[] = {{Query::Raycast, "raycast"},
                                                   {Query::RaycastAll, "raycast_all"},
                                                   {Query::SphereCast, "sphere_cast"},
                                                   {Query::OverlapSphere, "overlap_sphere"},
                                                   {Query::OverlapBox, "overlap_box"}};
  for (const auto& [query, name] : queries) {
    benchmark::RegisterBenchmark(fmt::format("Query/{}/1000", name).c_str(), BM_Query, 1000, query)
        ->Iterations(4 * kQueryProbes)
        ->ComputeStatistics("min", Minimum)
        ->UseRealTime()
        ->Unit(benchmark::kNanosecond);
  }
}

}  // namespace
}  // namespace tumble

int main(int argc, char** argv) {
  tumble::InstallBulletHooks();  // before any Bullet object exists, so every block is freed by the hook that made it
  // This program's defaults go first, as flags, so that the same flags given on the command line override them
  // (set on each benchmark instead, they would override the command line).
  std::string repetitions = fmt::format("--benchmark_repetitions={}", tumble::kRepetitions);
  std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
  std::vector<char*> args{argv[0], repetitions.data(), aggregatesOnly.data()};
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  tumble::Register();
  tumble::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.ShowsText()) reporter.PrintTable();
  benchmark::Shutdown();
  return 0;
}
