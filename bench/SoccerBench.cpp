// The soccer match's frame, three a side as the scene has it and with more computer players added on the
// pitch (each a soccer AI after the ball), beside the time Bullet's own step takes for the same bodies; and a
// whole headless 60 s match played by the autoplay bot. Each with the puppets' level of detail on ("lod:1",
// the game as it runs) and off ("lod:0"). Counters: "bullet_us" (Bullet's step per frame), "stack/bullet"
// (the frame over Bullet's step), "allocs/frame" (heap allocations per frame in which the match had no
// event: no goal, no change of its inner state, nobody knocked over or back up, since a fall shows stars;
// the goal is 0), "event_frames" (the share of frames left out of that count), "kinematic" (the share of puppets the level of detail held kinematic), "x_realtime"
// (game time over wall time for the whole match), "wall_s" and "bullet_s" (Bullet's steps in that match).

#include "AllocationCounter.h"

#include "app/AutoplayInput.h"
#include "app/GameSystems.h"
#include "content/Content.h"
#include "content/soccer/SoccerCharacters.h"
#include "content/soccer/SoccerPitch.h"
#include "content/soccer/SoccerScene.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/soccer/UserControlSoccerAI.h"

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
#include <string>
#include <vector>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The game as `tumble --headless --autoplay --scene GameplaySceneSoccerMode` runs it.
struct Match {
  Match(std::uint32_t seed, bool levelOfDetail) : engine(EngineOptions{.seed = seed}), autoplay(engine) {
    detail.SetEnabled(levelOfDetail);
    RegisterContent(engine);
    engine.SetInputBackend(&autoplay);
    engine.LoadSceneNow(std::string(kSoccerSceneName));
    manager = engine.GetScene().FindComponent<LevelManagerSoccerMode>();
  }

  /// Adds `count` computer players at random points of the pitch, every other one attacking each goal.
  void AddPlayers(int count) {
    const auto designs = SoccerCharacterDesigns();
    Random random(1234);
    const glm::vec2 half = 0.5f * kSoccerPitchSize - glm::vec2(1.0f);
    for (int i = 0; i < count; ++i) {
      const Template* source =
          engine.GetResources().Load(SoccerCharacterPath(designs[static_cast<std::size_t>(i) % designs.size()].name));
      const glm::vec3 at(random.Range(-half.x, half.x), 0.0f, random.Range(-half.y, half.y));
      SceneObject& root = engine.GetScene().Instantiate(*source, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      auto* character = root.GetComponentInChildren<CharacterThirdPerson>();
      auto& ai = character->Object().AddComponent<UserControlSoccerAI>();
      const SceneObject& goal = i % 2 == 0 ? *manager->theirSideGoalMarker : *manager->mySideGoalMarker;
      ai.TargetGoalPostion = goal.Position();
      ai.SoccerBall = manager->soccerBall;
      character->userControl(&ai);
    }
  }

  /// Whether any character fell or stood up since the last call; the first call only takes note.
  bool AnyoneFellOrRose() {
    if (characters.empty()) {
      engine.GetScene().FindComponents(characters);
      standing.resize(characters.size());
      for (std::size_t i = 0; i < characters.size(); ++i) standing[i] = characters[i]->IsStanding();
      return false;
    }
    bool changed = false;
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const bool now = characters[i]->IsStanding();
      changed = changed || now != standing[i];
      standing[i] = now;
    }
    return changed;
  }

  /// The share of puppets held kinematic now.
  double KinematicShare() {
    engine.GetScene().FindComponents(puppets);
    const auto held = std::count_if(puppets.begin(), puppets.end(), [](const Puppet* p) { return p->IsSimplified(); });
    return puppets.empty() ? 0.0 : static_cast<double>(held) / static_cast<double>(puppets.size());
  }

  Engine engine;
  GameSystems systems{engine};  // the interface included: it ticks and paints (into a null renderer)
  PuppetDetail detail{engine};  // before the scene: puppets look it up when enabled
  AutoplayInput autoplay;
  LevelManagerSoccerMode* manager = nullptr;
  std::vector<Puppet*> puppets;  // scratch for KinematicShare
  std::vector<CharacterThirdPerson*> characters;  // every one on the pitch, once the bench has added its own
  std::vector<char> standing;                     // as last seen, index for index
};

void BM_SoccerMatchFrame(benchmark::State& state) {
  const int extra = static_cast<int>(state.range(0));
  Match match(1, state.range(1) != 0);
  for (int i = 0; i < 60 * 4; ++i) match.engine.RunFrame(kFrame);  // the start tap and the countdown
  match.AddPlayers(extra);
  for (int i = 0; i < 60; ++i) match.engine.RunFrame(kFrame);  // settle and warm every buffer
  match.KinematicShare();  // its buffer too
  match.AnyoneFellOrRose();

  double bulletSeconds = 0.0;
  double frameSeconds = 0.0;
  std::uint64_t allocations = 0;
  std::uint64_t quietFrames = 0;
  double kinematic = 0.0;
  for (auto _ : state) {
    const auto inner = match.manager->CurrentGameplayState();
    const int goals = match.manager->MyScore() + match.manager->TheirScore();
    const std::uint64_t before = bench::AllocationCount();
    const auto started = std::chrono::steady_clock::now();
    match.engine.RunFrame(kFrame);
    frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    bulletSeconds += match.systems.physics.LastBulletStepSeconds();
    kinematic += match.KinematicShare();
    const bool falls = match.AnyoneFellOrRose();
    if (!falls && match.manager->CurrentGameplayState() == inner &&
        match.manager->MyScore() + match.manager->TheirScore() == goals) {
      allocations += bench::AllocationCount() - before;
      ++quietFrames;
    }
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["characters"] = static_cast<double>(2 * kSoccerTeamSize + extra);
  state.counters["bullet_us"] = bulletSeconds / frames * 1e6;
  state.counters["stack/bullet"] = bulletSeconds > 0.0 ? frameSeconds / bulletSeconds : 0.0;
  state.counters["allocs/frame"] = quietFrames > 0 ? static_cast<double>(allocations) / static_cast<double>(quietFrames) : 0.0;
  state.counters["event_frames"] = 1.0 - static_cast<double>(quietFrames) / frames;
  state.counters["kinematic"] = kinematic / frames;
}

BENCHMARK(BM_SoccerMatchFrame)
    ->ArgNames({"extra", "lod"})
    ->ArgsProduct({{0, 10, 26}, {1, 0}})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The frame three a side with the life round the pitch (the drifting cart and the file of chicks) and with
// it switched off: what the ambient movers cost.
void BM_SoccerStadiumLife(benchmark::State& state) {
  Match match(1, true);
  if (state.range(0) == 0) {
    if (SceneObject* life = match.engine.GetScene().FindObject("StadiumLife")) life->SetActive(false);
  }
  for (int i = 0; i < 60 * 5; ++i) match.engine.RunFrame(kFrame);  // the start tap, the countdown, a second of play
  for (auto _ : state) match.engine.RunFrame(kFrame);
}

BENCHMARK(BM_SoccerStadiumLife)->ArgName("life")->Arg(1)->Arg(0)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeSoccerMatch(benchmark::State& state) {
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  double bulletSeconds = 0.0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    Match match(1, state.range(0) != 0);
    bool kickedOff = false;
    while (match.engine.FrameCount() < 60 * 70) {
      match.engine.RunFrame(kFrame);
      bulletSeconds += match.systems.physics.LastBulletStepSeconds();
      kickedOff = kickedOff || match.manager->CurrentGameplayState() != LevelManagerSoccerMode::GameplayState::Idle;
      if (kickedOff && match.manager->CurrentGameplayState() == LevelManagerSoccerMode::GameplayState::Idle) break;  // End
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    gameSeconds += match.engine.GetTime().GameTime();
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["x_realtime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["game_s"] = gameSeconds / runs;
  state.counters["wall_s"] = wallSeconds / runs;
  state.counters["bullet_s"] = bulletSeconds / runs;
}

BENCHMARK(BM_WholeSoccerMatch)->ArgName("lod")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tumble

BENCHMARK_MAIN();
