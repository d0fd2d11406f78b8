// The chick match's frame at the sizes a match reaches (its start: 8 characters and 10 chicks; its end:
// about 100 chicks) and at 1,000 chicks, beside the time Bullet's own step takes for the same bodies; and a
// whole headless 90 s match played by the autoplay bot. Each with the puppets' level of detail on ("lod:1",
// the game as it runs) and off ("lod:0": every ragdoll simulated all the time, as before there was one; the
// frame over Bullet's step then compares like with like). Counters: "bullet_us" (Bullet's step per frame),
// "stack/bullet" (the frame over Bullet's step), "allocs/frame" (heap allocations per frame of steady play:
// no chick spawned, no meal of the bull, no change of bull, nobody knocked over, in it or in the frame
// before, see MatchEvents.h; the goal is 0),
// "event_frames" (the share of frames left out of that count), "chicks" (alive, on average), "kinematic"
// (the share of shown puppets whose muscles the level of detail held kinematic, sampled after each frame),
// "x_realtime" (game time over wall time for the whole match) and "bullet_s" (Bullet's steps in that match).

#include "AllocationCounter.h"
#include "MatchEvents.h"

#include "app/AutoplayInput.h"
#include "app/GameSystems.h"
#include "content/Content.h"
#include "content/chickmatch/GamePlayScene.h"
#include "content/chickmatch/ChickMatchTemplates.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlAI.h"
#include "game/match/Constants.h"
#include "game/match/LevelManager.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "physics/PhysicsWorld.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetDetail.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The game as `tumble --headless --autoplay` runs it.
struct Match {
  Match(std::uint32_t seed, bool levelOfDetail) : engine(EngineOptions{.seed = seed}), autoplay(engine) {
    detail.SetEnabled(levelOfDetail);
    // The sounds are made before the match, as a game with a device makes them, not in its first frames.
    systems.audio.Library().MakeAll();
    RegisterContent(engine);
    engine.SetInputBackend(&autoplay);
    engine.LoadSceneNow(std::string(kGamePlaySceneName));
    manager = engine.GetScene().FindComponent<LevelManager>();
  }

  int AliveChicks() {
    engine.GetScene().FindAllWithTag(Constants::TagChick, chickScratch);
    return static_cast<int>(std::count_if(chickScratch.begin(), chickScratch.end(), [](const SceneObject* chick) {
      return !chick->IsDestroying();
    }));
  }

  /// Adds chicks as the spawner does, at random points of the arena, each with its AI.
  void AddChicks(int count) {
    const Template* chick = engine.GetResources().Load(kMatchChickTemplatePath);
    Random random(1234);
    for (int i = 0; i < count; ++i) {
      const glm::vec3 at(random.Range(-16.0f, 9.0f), chick->position.y, random.Range(-12.0f, 25.0f));
      SceneObject& root = engine.GetScene().Instantiate(*chick, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      auto* character = root.GetComponentInChildren<CharacterThirdPerson>();
      auto& ai = character->Object().AddComponent<UserControlAI>();
      ai.SetTargetTag(std::string(i % 2 == 0 ? Constants::TagPlayer : Constants::TagBull));
      ai.ControlIntensity = random.Range(0.3f, 0.8f);
      character->userControl(&ai);
    }
  }

  /// The share of shown puppets held kinematic now.
  double KinematicShare() {
    engine.GetScene().FindComponents(puppets);
    const auto held = std::count_if(puppets.begin(), puppets.end(), [](const Puppet* p) { return p->IsSimplified(); });
    return puppets.empty() ? 0.0 : static_cast<double>(held) / static_cast<double>(puppets.size());
  }

  Engine engine;
  GameSystems systems{engine};  // the interface included: it ticks and paints (into a null renderer)
  PuppetDetail detail{engine};  // before the scene: puppets look it up when enabled
  AutoplayInput autoplay;
  LevelManager* manager = nullptr;
  std::vector<SceneObject*> chickScratch;  // kept for its room: counting chicks allocates nothing
  std::vector<Puppet*> puppets;  // scratch for KinematicShare
};

void BM_ChickMatchFrame(benchmark::State& state) {
  const int chicks = static_cast<int>(state.range(0));
  const bool levelOfDetail = state.range(1) != 0;
  Match match(1, levelOfDetail);
  for (int i = 0; i < 60 * 4; ++i) match.engine.RunFrame(kFrame);  // the start tap and the countdown
  match.AddChicks(chicks - match.AliveChicks());
  for (int i = 0; i < 60; ++i) match.engine.RunFrame(kFrame);  // settle and warm every buffer
  match.KinematicShare();  // its buffer too

  double bulletSeconds = 0.0;
  double frameSeconds = 0.0;
  std::uint64_t allocations = 0;
  std::uint64_t quietFrames = 0;
  double aliveChicks = 0.0;
  double kinematic = 0.0;
  bench::MatchEvents events(match.engine.GetScene(), *match.manager);
  for (auto _ : state) {
    events.Before();
    const std::uint64_t before = bench::AllocationCount();
    const auto started = std::chrono::steady_clock::now();
    match.engine.RunFrame(kFrame);
    frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::uint64_t made = bench::AllocationCount() - before;  // the frame's own, not this loop's counting
    bulletSeconds += match.systems.physics.LastBulletStepSeconds();
    aliveChicks += match.AliveChicks();
    if (levelOfDetail) kinematic += match.KinematicShare();  // none is held with it off: no scan to pollute the caches
    if (events.Quiet()) {
      allocations += made;
      ++quietFrames;
    }
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["bullet_us"] = bulletSeconds / frames * 1e6;
  state.counters["stack/bullet"] = bulletSeconds > 0.0 ? frameSeconds / bulletSeconds : 0.0;
  state.counters["allocs/frame"] = quietFrames > 0 ? static_cast<double>(allocations) / static_cast<double>(quietFrames) : 0.0;
  state.counters["event_frames"] = 1.0 - static_cast<double>(quietFrames) / frames;
  state.counters["chicks"] = aliveChicks / frames;
  state.counters["kinematic"] = kinematic / frames;
}

// Three seconds of play per size: the bull's changes of owner clear the arena now and then, so a longer
// run would measure ever fewer chicks.
BENCHMARK(BM_ChickMatchFrame)
    ->ArgNames({"chicks", "lod"})
    ->ArgsProduct({{10, 100, 1000}, {1, 0}})
    ->Iterations(180)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_WholeMatch(benchmark::State& state) {
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  double bulletSeconds = 0.0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    Match match(1, state.range(0) != 0);
    while (match.engine.FrameCount() < 60 * 100) {
      match.engine.RunFrame(kFrame);
      bulletSeconds += match.systems.physics.LastBulletStepSeconds();
      if (match.manager->Timer() <= 0.0f && match.engine.GetTime().GameTime() > 10.0) break;  // End
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    gameSeconds += match.engine.GetTime().GameTime();
  }
  state.counters["x_realtime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["bullet_s"] = bulletSeconds / static_cast<double>(state.iterations());
}

BENCHMARK(BM_WholeMatch)->ArgName("lod")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tumble

BENCHMARK_MAIN();
