// The renderer's frame cost at 1280×720: scenes of puppet-like characters (12 primitives each) and chicks
// (5 each), drawn with the OpenGL backend at each quality into a hidden window with the window's 24-bit
// depth buffer (frames per second, each frame waited for), and the render system's collection alone on
// the null backend. Reports heap allocations per steady frame as "allocs/frame" (the goal is 0), the
// instances drawn on screen and into the shadow map, and the shadow map's size. Needs a display or SDL's
// offscreen driver for the GL rows.

#include "AllocationCounter.h"

#include "render/Camera.h"
#include "render/GlRenderBackend.h"
#include "render/MeshRenderer.h"
#include "render/NullRenderBackend.h"
#include "render/RenderSystem.h"

#include "engine/Engine.h"
#include "engine/Math.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tumble {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct SceneSize {
  int characters;
  int chicks;
  float spread = 1.0f;  // scales the arena and the ring of chicks; the camera stays as it is
};

// The first window and context that works: SDL_VIDEODRIVER if set, else offscreen, then x11. Kept for the
// program's life.
bool MakeContext() {
  static int state = 0;  // 0: not tried, 1: made, -1: failed
  if (state != 0) return state > 0;
  state = -1;
  std::vector<std::string> drivers{"offscreen", "x11"};
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen != nullptr && *chosen != '\0') drivers = {chosen};
  for (const std::string& driver : drivers) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) continue;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    // As the game's window asks, so that low quality draws straight into it there as here.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bench_render", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context != nullptr && SDL_GL_MakeCurrent(window, context) == 0) {
      state = 1;
      return true;
    }
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  return false;
}

void Part(Scene& scene, SceneObject& parent, const Shape& shape, const glm::vec3& at, const glm::vec3& colour,
          const glm::quat& turn = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
  SceneObject& part = scene.CreateObject("part", &parent);
  part.SetLocalPose(at, turn);
  part.AddComponent<MeshRenderer>(shape, colour);
}

void AddCharacter(Scene& scene, std::vector<SceneObject*>& movers, const glm::vec3& at, const glm::vec3& colour) {
  SceneObject& root = scene.CreateObject("character");
  root.SetPosition(at);
  const glm::vec3 skin(1.0f, 0.8f, 0.65f);
  Part(scene, root, Shape::Capsule(0.22f, 0.7f), {0.0f, 0.95f, 0.0f}, colour);
  Part(scene, root, Shape::Sphere(0.28f), {0.0f, 1.55f, 0.0f}, skin);
  Part(scene, root, Shape::Sphere(0.05f), {-0.1f, 1.6f, 0.25f}, glm::vec3(0.02f));
  Part(scene, root, Shape::Sphere(0.05f), {0.1f, 1.6f, 0.25f}, glm::vec3(0.02f));
  for (float side : {-1.0f, 1.0f}) {
    Part(scene, root, Shape::Capsule(0.08f, 0.3f), {0.3f * side, 1.15f, 0.0f}, colour, Euler(0.0f, 0.0f, -20.0f * side));
    Part(scene, root, Shape::Capsule(0.07f, 0.3f), {0.36f * side, 0.85f, 0.0f}, colour, Euler(0.0f, 0.0f, -10.0f * side));
    Part(scene, root, Shape::Capsule(0.1f, 0.6f), {0.12f * side, 0.3f, 0.0f}, colour * 0.6f);
    Part(scene, root, Shape::Box({0.14f, 0.08f, 0.25f}), {0.12f * side, 0.04f, 0.05f}, glm::vec3(0.1f));
  }
  movers.push_back(&root);
}

void AddChick(Scene& scene, std::vector<SceneObject*>& movers, const glm::vec3& at) {
  SceneObject& root = scene.CreateObject("chick");
  root.SetPosition(at);
  const glm::vec3 yellow(1.0f, 0.85f, 0.1f);
  Part(scene, root, Shape::Sphere(0.16f), {0.0f, 0.19f, 0.0f}, yellow);
  Part(scene, root, Shape::Sphere(0.10f), {0.0f, 0.34f, 0.03f}, yellow);
  Part(scene, root, Shape::Cone(0.02f, 0.06f), {0.0f, 0.34f, 0.15f}, {1.0f, 0.4f, 0.05f}, Euler(90.0f, 0.0f, 0.0f));
  for (float side : {-1.0f, 1.0f}) {
    Part(scene, root, Shape::Box({0.05f, 0.015f, 0.08f}), {0.055f * side, 0.0075f, 0.02f}, {1.0f, 0.5f, 0.1f});
  }
  movers.push_back(&root);
}

// An arena with its floor, the characters in a block in the middle and the chicks around them,
// and the game's three-quarter camera.
std::vector<SceneObject*> BuildScene(Engine& engine, const SceneSize& size) {
  Scene& scene = engine.GetScene();
  std::vector<SceneObject*> movers;
  SceneObject& floor = scene.CreateObject("floor");
  floor.SetPosition({0.0f, -0.5f, 0.0f});
  floor.AddComponent<MeshRenderer>(Shape::Box({30.0f * size.spread, 1.0f, 30.0f * size.spread}),
                                   glm::vec3(0.75f, 0.82f, 0.7f));
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(size.characters))));
  for (int i = 0; i < size.characters; ++i) {
    const glm::vec3 colour(0.2f + 0.1f * static_cast<float>(i % 8), 0.3f, 0.9f - 0.1f * static_cast<float>(i % 8));
    AddCharacter(scene, movers, {1.2f * static_cast<float>(i % perRow - perRow / 2), 0.0f,
                                 1.2f * static_cast<float>(i / perRow - perRow / 2)}, colour);
  }
  for (int i = 0; i < size.chicks; ++i) {
    const float angle = 2.4f * static_cast<float>(i);
    const float radius =
        size.spread * (3.0f + 9.0f * std::sqrt(static_cast<float>(i) / static_cast<float>(size.chicks)));
    AddChick(scene, movers, {radius * std::sin(angle), 0.0f, radius * std::cos(angle)});
  }
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag(std::string(Camera::kMainCameraTag));
  const float pitch = 55.0f;
  camera.SetPose({0.0f, 14.0f * std::sin(glm::radians(pitch)), -14.0f * std::cos(glm::radians(pitch))},
                 Euler(pitch, 0.0f, 0.0f));
  camera.AddComponent<Camera>();
  return movers;
}

// `quality` unset: the null backend, the render system's work alone.
void RunFrames(benchmark::State& state, const SceneSize& size, std::optional<RenderQuality> quality) {
  const bool withGl = quality.has_value();
  if (withGl && !MakeContext()) {
    state.SkipWithError("no OpenGL 3.3 context (no display and no offscreen driver)");
    return;
  }
  Engine engine;
  engine.GetInput().SetScreenSize({kWidth, kHeight});
  std::unique_ptr<RenderBackend> backend;
  GlRenderBackend* gl = nullptr;
  if (withGl) {
    std::unique_ptr<GlRenderBackend> made = GlRenderBackend::Create(quality);
    if (made == nullptr) {
      state.SkipWithError("the GL backend did not start");
      return;
    }
    gl = made.get();
    backend = std::move(made);
  }
  RenderSystem render(engine, std::move(backend));
  const std::vector<SceneObject*> movers = BuildScene(engine, size);

  // Everything turns a little every frame, so every instance matrix is new.
  float yaw = 0.0f;
  const auto frame = [&] {
    yaw += 1.0f;
    for (SceneObject* mover : movers) mover->SetRotation(Euler(0.0f, yaw, 0.0f));
    engine.RunFrame(kFrame);
    if (gl != nullptr) gl->Finish();
  };
  for (int i = 0; i < 30; ++i) frame();  // uploads, buffer growth and shader warm-up happen here

  std::uint64_t allocations = 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // Counted around the frame alone: the benchmark's own start and stop of the loop allocate too.
    const std::uint64_t before = bench::AllocationCount();
    frame();
    allocations += bench::AllocationCount() - before;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const auto frames = static_cast<double>(state.iterations());
  state.counters["fps"] = seconds > 0.0 ? frames / seconds : 0.0;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
  const RenderFrame& last = render.LastFrame();
  const auto count = [](std::span<const MeshBatch> batches) {
    double sum = 0.0;
    for (const MeshBatch& batch : batches) sum += batch.instanceCount;
    return sum;
  };
  state.counters["instances"] = count(last.batches);
  state.counters["shadow instances"] = count(last.shadowBatches);
  state.counters["draws"] = static_cast<double>(last.batches.size() + last.shadowBatches.size());
  state.counters["shadow map"] = static_cast<double>(last.shadow.mapSize);
}

struct SceneRow {
  const char* name;
  SceneSize size;
};

const SceneRow kScenes[] = {
    {"floor_only", {0, 0}},
    {"8_characters_100_chicks", {8, 100}},
    {"1000_chicks", {0, 1000}},
    {"100_characters_1000_chicks", {100, 1000}},
    // Most of the chicks out of the view, as in a big arena: what culling leaves out.
    {"1000_chicks_over_3x_the_arena", {0, 1000, 3.0f}},
};

}  // namespace
}  // namespace tumble

// Every scene drawn at both qualities, then collected alone (but the floor, which has nothing to collect).
int main(int argc, char** argv) {
  using namespace tumble;
  for (const SceneRow& scene : kScenes) {
    for (const RenderQuality quality : {RenderQuality::High, RenderQuality::Low}) {
      const std::string name = std::string("BM_GlFrame/") + scene.name + "_" + std::string(QualityName(quality));
      const auto run = [=](benchmark::State& state) { RunFrames(state, scene.size, quality); };
      benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
  }
  for (const SceneRow& scene : kScenes) {
    if (scene.size.characters + scene.size.chicks == 0) continue;
    const std::string name = std::string("BM_CollectOnly/") + scene.name;
    const auto run = [=](benchmark::State& state) { RunFrames(state, scene.size, std::nullopt); };
    benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
