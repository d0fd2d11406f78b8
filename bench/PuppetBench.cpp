// The whole character stack (locomotion, animation, puppets, physics, engine) for crowds of humanoids
// walking in circles in step, 4 m apart (so they never meet: with the puppets' level of detail on, "lod:1",
// every one of them goes kinematic; "lod:0" keeps them all simulated), beside the time Bullet's own step
// takes for the same bodies. Counters: "bullet_us"
// (Bullet's step per frame), "stack/bullet" (the frame over Bullet's step), "allocs/frame" (heap
// allocations per steady frame; the goal is 0), "standing" (the share of puppets on their feet at the
// end) and "kinematic" (the share of puppets the level of detail held kinematic, over the frames).

#include "AllocationCounter.h"

#include "animation/AnimationSystem.h"
#include "content/characters/CharacterLayers.h"
#include "content/characters/HumanoidRig.h"
#include "content/characters/HumanoidTemplate.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlThirdPerson.h"
#include "engine/Engine.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"
#include "puppet/PuppetDetail.h"

#include <benchmark/benchmark.h>
#include <glm/trigonometric.hpp>

#include <chrono>
#include <cmath>
#include <vector>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Asks its character to walk in a circle: a half-stick move whose heading turns steadily, so the game's
/// whole locomotion runs (root motion into velocity, turning, the ground check, the animation driver).
class CircleControl : public UserControlThirdPerson {
public:
  float degreesPerSecond = 20.0f;

protected:
  void OnFrameTick() override {
    heading += glm::radians(degreesPerSecond) * GetTime().DeltaTime();
    state.move = 0.5f * glm::vec3(std::sin(heading), 0.0f, std::cos(heading));
  }

private:
  float heading = 0.0f;
};

void BM_WalkingCrowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  AnimationSystem animation(engine);
  PhysicsWorld physics(engine);
  PuppetDetail detail(engine);
  detail.SetEnabled(state.range(1) != 0);
  SetUpCharacterLayers(physics);
  const Template humanoid = MakeHumanoidTemplate(HumanoidLook{});

  SceneObject& floor = engine.GetScene().CreateObject("Floor");
  floor.SetLocalPosition({0.0f, -0.5f, 0.0f});
  floor.AddComponent<BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    const glm::vec3 at(4.0f * static_cast<float>(i % side), 0.0f, 4.0f * static_cast<float>(i / side));
    SceneObject& rig = engine.GetScene().Instantiate(humanoid, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* parts = rig.GetComponent<HumanoidRig>();
    auto& control = parts->Character()->Object().AddComponent<CircleControl>();
    parts->Character()->userControl(&control);
  }
  for (int i = 0; i < 120; ++i) engine.RunFrame(kFrame);  // settle, start walking, warm every buffer
  std::vector<Puppet*> puppets;
  engine.GetScene().FindComponents(puppets);

  double bulletSeconds = 0.0;
  double kinematic = 0.0;
  const std::uint64_t before = bench::AllocationCount();
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    engine.RunFrame(kFrame);
    bulletSeconds += physics.LastBulletStepSeconds();
    for (const Puppet* puppet : puppets) kinematic += puppet->IsSimplified() ? 1.0 : 0.0;
  }
  const double stackSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const auto frames = static_cast<double>(state.iterations());
  int standing = 0;
  std::vector<HumanoidRig*> rigs;
  engine.GetScene().FindComponents(rigs);
  for (const HumanoidRig* parts : rigs) {
    standing += parts->Behaviour()->GetState() == PuppetBehaviourState::Puppet ? 1 : 0;
  }
  state.counters["standing"] = static_cast<double>(standing) / count;
  state.counters["stack/bullet"] = bulletSeconds > 0.0 ? stackSeconds / bulletSeconds : 0.0;
  state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) / frames;
  state.counters["bullet_us"] = bulletSeconds / frames * 1e6;
  state.counters["puppets"] = count;
  state.counters["kinematic"] = kinematic / (frames * static_cast<double>(puppets.size()));
}

BENCHMARK(BM_WalkingCrowd)
    ->ArgNames({"puppets", "lod"})
    ->ArgsProduct({{8, 64, 256}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tumble

BENCHMARK_MAIN();
