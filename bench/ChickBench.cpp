// The chick match's crowd: chicks from the game's template hopping about a floor, each steered by a source
// that picks a new direction about once a second, beside the time Bullet's own step takes for the same
// bodies. Counters: "bullet_us" (Bullet's step per frame), "stack/bullet" (the frame over Bullet's step),
// "allocs/frame" (heap allocations per steady frame; the goal is 0), "us/chick" (the frame per chick) and
// "on_ground" (the share of chicks the ground check holds on the floor at the end).

#include "AllocationCounter.h"

#include "animation/AnimationSystem.h"
#include "content/chicks/ChickTemplate.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlThirdPerson.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpacing = 1.5f;    // metres between the chicks' starting points
constexpr float kWanderRange = 1.0f;  // metres a chick strays from its start before it heads back

/// Hops in a random direction at a random part of full speed, changing its mind every 0.6 to 1.4 s; one
/// time in ten it stands still instead. Beyond kWanderRange from where it started it heads back, so the
/// crowd keeps its density.
class WanderControl : public UserControlThirdPerson {
protected:
  void OnFirstActivation() override {
    UserControlThirdPerson::OnFirstActivation();
    home = Object().Position();
  }

  void OnFrameTick() override {
    untilTurn -= GetTime().DeltaTime();
    if (untilTurn > 0.0f) return;
    Random& random = GetRandom();
    untilTurn = random.Range(0.6f, 1.4f);
    glm::vec3 toHome = home - Object().Position();
    toHome.y = 0.0f;
    glm::vec3 direction;
    if (glm::length(toHome) > kWanderRange) {
      direction = glm::normalize(toHome);
    } else {
      const float heading = random.Range(0.0f, glm::two_pi<float>());
      direction = {std::sin(heading), 0.0f, std::cos(heading)};
    }
    state.move = random.Value() < 0.1f ? glm::vec3(0.0f) : random.Range(0.4f, 1.0f) * direction;
  }

private:
  glm::vec3 home{0.0f};
  float untilTurn = 0.0f;
};

void BM_WanderingChicks(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  AnimationSystem animation(engine);
  PhysicsWorld physics(engine);
  const Template chick = MakeChickTemplate();

  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  const float extent = kSpacing * static_cast<float>(side) + 10.0f;
  SceneObject& floor = engine.GetScene().CreateObject("Floor");
  floor.SetLocalPosition({0.5f * extent - 5.0f, -0.5f, 0.5f * extent - 5.0f});
  floor.AddComponent<BoxCollider>().SetSize({extent, 1.0f, extent});
  std::vector<CharacterThirdPerson*> chicks;
  chicks.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const glm::vec3 at(kSpacing * static_cast<float>(i % side), 0.0f, kSpacing * static_cast<float>(i / side));
    SceneObject& root = engine.GetScene().Instantiate(chick, at + chick.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* character = root.GetComponentInChildren<CharacterThirdPerson>();
    character->userControl(&character->Object().AddComponent<WanderControl>());
    chicks.push_back(character);
  }
  for (int i = 0; i < 180; ++i) engine.RunFrame(kFrame);  // land, start hopping, warm every buffer

  double bulletSeconds = 0.0;
  std::uint64_t allocations = 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // Counted around the frame alone: the benchmark's own start and stop of the loop allocate too.
    const std::uint64_t before = bench::AllocationCount();
    engine.RunFrame(kFrame);
    allocations += bench::AllocationCount() - before;
    bulletSeconds += physics.LastBulletStepSeconds();
  }
  const double stackSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const auto frames = static_cast<double>(state.iterations());
  int grounded = 0;
  for (const CharacterThirdPerson* character : chicks) grounded += character->onGround() ? 1 : 0;
  state.counters["on_ground"] = static_cast<double>(grounded) / count;
  state.counters["stack/bullet"] = bulletSeconds > 0.0 ? stackSeconds / bulletSeconds : 0.0;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
  state.counters["bullet_us"] = bulletSeconds / frames * 1e6;
  state.counters["us/chick"] = stackSeconds / frames / count * 1e6;
  state.counters["chicks"] = count;
}

BENCHMARK(BM_WanderingChicks)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tumble

BENCHMARK_MAIN();
