// The whole character stack (animation, puppets, physics, engine) for crowds of humanoids walking in
// circles, beside the time Bullet's own step takes for the same bodies. Counters: "bullet_us" (Bullet's
// step per frame), "stack/bullet" (the frame over Bullet's step), "allocs/frame" (heap allocations per
// steady frame; the goal is 0) and "standing" (the share of puppets on their feet at the end).

#include "AllocationCounter.h"

#include "animation/AnimationSystem.h"
#include "animation/Animator.h"
#include "animation/RootMotionReceiver.h"
#include "content/characters/HumanoidRig.h"
#include "content/characters/HumanoidTemplate.h"
#include "engine/Engine.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "puppet/PuppetBehaviour.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Walks its character in a circle: a steady walk with some turn, the model's root motion becoming the
/// capsule's horizontal velocity and heading (what the game's locomotion does, reduced to the minimum).
class CircleWalker : public Component, public RootMotionReceiver {
public:
  RigidBody* body = nullptr;
  SceneObject* character = nullptr;

  void OnAnimatorMove(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) override {
    const float dt = GetTime().DeltaTime();
    if (dt <= 0.0f || body == nullptr) return;
    const glm::vec3 velocity = body->Velocity();
    body->SetVelocity({deltaPosition.x / dt, velocity.y, deltaPosition.z / dt});
    character->SetRotation(glm::normalize(deltaRotation * character->Rotation()));
  }

protected:
  void OnFirstActivation() override {
    if (auto* animator = Object().GetComponent<Animator>()) {
      animator->SetFloat("Forward", 0.5f);
      animator->SetFloat("Turn", 0.3f);
    }
  }
};

void BM_WalkingCrowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  AnimationSystem animation(engine);
  PhysicsWorld physics(engine);
  const Template humanoid = MakeHumanoidTemplate(HumanoidLook{});

  SceneObject& floor = engine.GetScene().CreateObject("Floor");
  floor.SetLocalPosition({0.0f, -0.5f, 0.0f});
  floor.AddComponent<BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    const glm::vec3 at(4.0f * static_cast<float>(i % side), 0.0f, 4.0f * static_cast<float>(i / side));
    SceneObject& rig = engine.GetScene().Instantiate(humanoid, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* parts = rig.GetComponent<HumanoidRig>();
    auto& walker = parts->Model()->AddComponent<CircleWalker>();
    walker.body = parts->CharacterBody();
    walker.character = parts->Character();
  }
  for (int i = 0; i < 120; ++i) engine.RunFrame(kFrame);  // settle, start walking, warm every buffer

  double bulletSeconds = 0.0;
  const std::uint64_t before = bench::AllocationCount();
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    engine.RunFrame(kFrame);
    bulletSeconds += physics.LastBulletStepSeconds();
  }
  const double stackSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const auto frames = static_cast<double>(state.iterations());
  int standing = 0;
  for (SceneObject* root : engine.GetScene().Roots()) {
    if (const auto* parts = root->GetComponent<HumanoidRig>()) {
      standing += parts->Behaviour()->GetState() == PuppetBehaviourState::Puppet ? 1 : 0;
    }
  }
  state.counters["standing"] = static_cast<double>(standing) / count;
  state.counters["stack/bullet"] = bulletSeconds > 0.0 ? stackSeconds / bulletSeconds : 0.0;
  state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) / frames;
  state.counters["bullet_us"] = bulletSeconds / frames * 1e6;
  state.counters["puppets"] = count;
}

BENCHMARK(BM_WalkingCrowd)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tumble

BENCHMARK_MAIN();
