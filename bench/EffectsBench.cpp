// The effects' cost. "Particles": 1,000 and 10,000 live particles (ten systems of a tenth each, pools kept
// full, with colour and size over life and a turn on every particle) simulated and laid out into the frame
// each frame (the engine's whole frame on a null backend that looks at frames, so the render system
// builds them), and, where an OpenGL 3.3 context can be made (a display or SDL's offscreen driver), the
// same drawn at 1280x720 with each quality, every frame waited for. "ChickMatch": the chick match's frame
// as the autoplay bot plays it, its frames built (not drawn), with the effects this game shows on
// ("effects:1": bursts, puffs, flashes and streaks) and off ("effects:0", as before them: the stun
// stars only); both play the same match, since no effect draws from the game's random source. Counters:
// "particles" (live, on average), "quads" (effect quads in the frame), "allocs/frame" (heap allocations
// per frame: for the match, per frame without an event, that is without a chick spawned or eaten, a meal
// of the bull, a new bull or an effect shown; the goal is 0), "event_frames" (the share of frames left
// out of that count).

#include "AllocationCounter.h"

#include "app/AutoplayInput.h"
#include "app/GameSystems.h"
#include "content/Content.h"
#include "content/chickmatch/GamePlayScene.h"
#include "content/chickmatch/ChickMatchEffects.h"
#include "content/fx/StreakWhenFast.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/fx/FXManager.h"
#include "game/fx/SelfDestroyAfterNSecs.h"
#include "game/match/LevelManager.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "render/Camera.h"
#include "render/GlRenderBackend.h"
#include "render/NullRenderBackend.h"
#include "render/ParticleSystem.h"
#include "render/RenderSystem.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSystems = 10;

// The first hidden window with a GL 3.3 core context that works: SDL_VIDEODRIVER if set, else offscreen,
// then x11. Kept for the program's life.
bool MakeContext() {
  static int made = 0;  // 0: not tried, 1: made, -1: failed
  if (made != 0) return made > 0;
  made = -1;
  std::vector<std::string> drivers{"offscreen", "x11"};
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen != nullptr && *chosen != '\0') drivers = {chosen};
  for (const std::string& driver : drivers) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) continue;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bench_effects", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context != nullptr && SDL_GL_MakeCurrent(window, context) == 0) {
      made = 1;
      return true;
    }
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  return false;
}

// Fountains in a row before the game's three-quarter camera, each pool kept full: more are owed each frame
// than die.
std::vector<ParticleSystem*> BuildFountains(Engine& engine, int particles) {
  Scene& scene = engine.GetScene();
  std::vector<ParticleSystem*> systems;
  for (int i = 0; i < kSystems; ++i) {
    ParticleSettings s;
    s.capacity = static_cast<std::uint32_t>(particles / kSystems);
    s.rateOverTime = 2.0f * static_cast<float>(s.capacity);
    s.startLifetime = {0.8f, 1.2f};
    s.shape = EmitterShape::Cone;
    s.coneAngle = 30.0f;
    s.startSpeed = {3.0f, 6.0f};
    s.startSize = {0.1f, 0.2f};
    s.startRotation = {0.0f, 360.0f};
    s.angularSpeed = {-90.0f, 90.0f};
    s.gravity = {0.0f, -9.81f, 0.0f};
    s.drag = 0.5f;
    s.colourOverLife = {{0.0f, glm::vec4(1.0f)}, {0.7f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    s.sizeOverLife = {{0.0f, 1.0f}, {1.0f, 0.3f}};
    s.startColourA = {1.0f, 0.7f, 0.1f, 1.0f};
    s.startColourB = {0.2f, 0.6f, 1.0f, 1.0f};
    SceneObject& object = scene.CreateObject("fountain");
    object.SetPosition({2.0f * static_cast<float>(i - kSystems / 2), 0.0f, 4.0f});
    systems.push_back(&object.AddComponent<ParticleSystem>(std::move(s)));
  }
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag(std::string(Camera::kMainCameraTag));
  camera.SetPose({0.0f, 14.0f * std::sin(glm::radians(55.0f)), -14.0f * std::cos(glm::radians(55.0f))},
                 Euler(55.0f, 0.0f, 0.0f));
  camera.AddComponent<Camera>();
  return systems;
}

void RunParticles(benchmark::State& state, std::unique_ptr<RenderBackend> backend, GlRenderBackend* gl) {
  const int particles = static_cast<int>(state.range(0));
  Engine engine;
  engine.GetInput().SetScreenSize({kWidth, kHeight});
  RenderSystem render(engine, std::move(backend));
  const std::vector<ParticleSystem*> systems = BuildFountains(engine, particles);
  for (int i = 0; i < 120; ++i) engine.RunFrame(kFrame);  // pools full, buffers at their size
  if (gl != nullptr) gl->Finish();
  std::uint64_t allocations = 0;
  double live = 0.0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    engine.RunFrame(kFrame);
    if (gl != nullptr) gl->Finish();
    allocations += bench::AllocationCount() - before;
    for (const ParticleSystem* system : systems) live += system->ParticleCount();
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["particles"] = live / frames;
  state.counters["quads"] = static_cast<double>(render.LastFrame().effectQuads.size());
  state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
}

void BM_Particles(benchmark::State& state) { RunParticles(state, std::make_unique<NullRenderBackend>(true), nullptr); }

void BM_ParticlesDrawn(benchmark::State& state) {
  if (!MakeContext()) {
    state.SkipWithError("no OpenGL 3.3 context (no display and no offscreen driver)");
    return;
  }
  std::unique_ptr<GlRenderBackend> backend =
      GlRenderBackend::Create(state.range(1) != 0 ? RenderQuality::High : RenderQuality::Low);
  if (backend == nullptr) {
    state.SkipWithError("the GL backend could not be made");
    return;
  }
  GlRenderBackend* gl = backend.get();
  RunParticles(state, std::move(backend), gl);
}

BENCHMARK(BM_Particles)->ArgName("particles")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ParticlesDrawn)
    ->ArgNames({"particles", "high"})
    ->ArgsProduct({{10000}, {0, 1}})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The chick match as the autoplay bot plays it, its frames built for a backend that looks at them.
struct Match {
  explicit Match(bool effects) : engine(EngineOptions{.seed = 1}), autoplay(engine) {
    engine.GetInput().SetScreenSize({kWidth, kHeight});
    RegisterContent(engine);
    engine.SetInputBackend(&autoplay);
    engine.LoadSceneNow(std::string(kGamePlaySceneName));
    manager = engine.GetScene().FindComponent<LevelManager>();
    if (effects) return;
    // Back to the stun stars alone. The stars stay: their ring's first angle is a draw from the game's
    // source, and without them the match would not be the same match.
    if (FXManager* shown = FXManager::Instance()) {
      shown->confettiPrefab = shown->fireworksPrefab1 = shown->fireworksPrefab2 = nullptr;
      shown->wallFlashPrefab = shown->dustPuffPrefab = nullptr;
    }
    if (auto* wiring = engine.GetScene().FindComponent<ChickMatchEffects>()) wiring->SetEnabled(false);
  }
  LevelManager* manager = nullptr;
  std::vector<SelfDestroyAfterNSecs*> timers;  // scratch, kept for its room
  /// Switches the streaks off once the roster is built (effects:0).
  void DropStreaks() {
    std::vector<StreakWhenFast*> streaks;
    engine.GetScene().FindComponents(streaks);
    for (StreakWhenFast* streak : streaks) {
      if (TrailRenderer* trail = streak->Trail()) trail->SetEnabled(false);
      streak->SetEnabled(false);
    }
  }
  /// What changes with each of the match's events: chicks spawned and eaten, the bull's meals and owner,
  /// and effects shown (each carries its timer).
  struct Events {
    int spawned = 0;
    int counters = 0;
    const CharacterThirdPerson* owner = nullptr;
    std::size_t effects = 0;
    bool operator==(const Events&) const = default;
  };
  Events Now() {
    Events now;
    now.spawned = manager->ChicksSpawned();
    for (const auto& [character, count] : manager->SmashCounterTable()) now.counters += count;
    for (const auto& [character, count] : manager->ChickCounterTable()) now.counters += 1000 * count;
    now.owner = manager->CurrentBullOwner();
    engine.GetScene().FindComponents(timers);
    now.effects = timers.size();
    return now;
  }

  Engine engine;
  GameSystems systems{engine, std::make_unique<NullRenderBackend>(true)};
  AutoplayInput autoplay;
};

void BM_ChickMatch(benchmark::State& state) {
  const bool effects = state.range(0) != 0;
  Match match(effects);
  for (int i = 0; i < 60 * 4; ++i) match.engine.RunFrame(kFrame);  // the start tap and the countdown
  if (!effects) match.DropStreaks();
  double frameSeconds = 0.0;
  double quads = 0.0;
  std::uint64_t allocations = 0;
  std::uint64_t quietFrames = 0;
  for (auto _ : state) {
    const Match::Events before = match.Now();
    const std::uint64_t allocated = bench::AllocationCount();
    const auto started = std::chrono::steady_clock::now();
    match.engine.RunFrame(kFrame);
    frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    quads += static_cast<double>(match.systems.rendering.LastFrame().effectQuads.size());
    const std::uint64_t made = bench::AllocationCount() - allocated;
    // A frame with an event of the match (which may start an effect) is counted apart, as bench_match does.
    if (match.Now() == before) {
      allocations += made;
      ++quietFrames;
    }
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["quads"] = quads / frames;
  state.counters["allocs/frame"] = quietFrames > 0 ? static_cast<double>(allocations) / static_cast<double>(quietFrames) : 0.0;
  state.counters["event_frames"] = 1.0 - static_cast<double>(quietFrames) / frames;
}

// Twenty seconds of play: bulls change, meals and falls come.
BENCHMARK(BM_ChickMatch)->ArgName("effects")->Arg(0)->Arg(1)->Iterations(1200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tumble

BENCHMARK_MAIN();
