// The engine's own frame cost: scenes of ticking components and routines, no physics or rendering.
// Reports heap allocations per steady-state frame as the counter "allocs/frame" (the goal is 0).

#include "AllocationCounter.h"

#include "engine/Engine.h"
#include "engine/Math.h"

#include <benchmark/benchmark.h>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Moves its object a little every frame.
struct Drifter : Component {
  glm::vec3 velocity{0.5f, 0.0f, 0.25f};
  void OnFrameTick() override { Object().SetLocalPosition(Object().LocalPosition() + velocity * GetTime().DeltaTime()); }
};

/// Reads the world pose late in the frame, as a camera or a view would.
struct Watcher : Component {
  float sum = 0.0f;
  void OnLateTick() override { sum += Object().Position().x; }
};

/// Integrates a value in physics ticks.
struct Stepper : Component {
  float value = 0.0f;
  void OnPhysicsTick() override { value = MoveTowards(value, 10.0f, GetTime().DeltaTime()); }
};

/// Runs a routine for its whole life: waits a frame, then a little game time, again and again.
struct Pulser : Component {
  int pulses = 0;
  void OnFirstActivation() override { StartRoutine(Pulse()); }
  Routine Pulse() {
    for (;;) {
      co_await NextFrame{};
      co_await Seconds{0.1f};
      ++pulses;
    }
  }
};

void BuildScene(Engine& engine, int objects, bool withRoutines) {
  engine.RegisterScene("Bench", [objects, withRoutines](Scene& scene) {
    for (int i = 0; i < objects; ++i) {
      SceneObject& object = scene.CreateObject("object");
      object.AddComponent<Drifter>();
      object.AddComponent<Watcher>();
      object.AddComponent<Stepper>();
      if (withRoutines) object.AddComponent<Pulser>();
    }
  });
  engine.LoadSceneNow("Bench");
}

void RunFrames(benchmark::State& state, bool withRoutines) {
  Engine engine;
  BuildScene(engine, static_cast<int>(state.range(0)), withRoutines);
  for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);  // first activations and warm buffers are not measured

  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) engine.RunFrame(kFrame);
  const std::uint64_t allocations = bench::AllocationCount() - before;

  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["components"] = static_cast<double>(state.range(0) * (withRoutines ? 4 : 3));
}

void BM_EngineFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_EngineFrameWithRoutines(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameWithRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tumble

BENCHMARK_MAIN();
