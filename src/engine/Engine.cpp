/*
 * Owns the scene and drives it through each frame, calling the added systems at fixed points
 * between the scene's own phases. Scene changes pass through ReplaceScene, which LoadSceneNow
 * calls at once and RunFrame calls after the frame's last phase, when no tick is still on the
 * stack. Builders are kept by name, so registering a name again replaces its builder.
 */
#include "engine/Engine.h"

#include "engine/EngineSystem.h"
#include "engine/Log.h"

#include <algorithm>

namespace tumble {

Engine::Engine(EngineOptions options, std::unique_ptr<SettingsStore> store)
    : random(options.seed), settings(store ? std::move(store) : SettingsStore::InMemory()) {
  time.SetFixedDeltaTime(options.fixedStep);
  time.SetMaxStepsPerFrame(options.maxStepsPerFrame);
  scene = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
  // Systems let go first, while the objects they may refer to still exist, so every system still
  // in the list must be alive here.
  for (EngineSystem* system : systems) system->SceneUnloading();
  scene.reset();
}

void Engine::AddSystem(EngineSystem& system) {
  if (std::find(systems.begin(), systems.end(), &system) == systems.end()) systems.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system) { std::erase(systems, &system); }

void Engine::RegisterScene(std::string name, SceneBuilder build) { scenes.insert_or_assign(std::move(name), std::move(build)); }

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> names;
  names.reserve(scenes.size());
  for (const auto& entry : scenes) names.push_back(entry.first);
  return names;
}

const SceneBuilder* Engine::FindScene(std::string_view name) const {
  const auto it = scenes.find(name);
  if (it != scenes.end()) return &it->second;
  std::string known;
  for (const auto& entry : scenes) known += (known.empty() ? "" : ", ") + entry.first;
  Log::Error("There is no scene '{}'; the scenes are: {}", name, known.empty() ? "(none)" : known);
  return nullptr;
}

bool Engine::LoadScene(std::string_view name) {
  if (FindScene(name) == nullptr) return false;
  requestedScene = std::string(name);
  return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
  if (inFrame) {
    Log::Error("LoadSceneNow('{}') was called inside a frame; the load waits for the end of the frame", name);
    return LoadScene(name);
  }
  const SceneBuilder* build = FindScene(name);
  if (build == nullptr) return false;
  ReplaceScene(std::string(name), *build);
  return true;
}

void Engine::ReplaceScene(const std::string& name, const SceneBuilder& build) {
  // Read before Unload, which is handed the new scene's name.
  previousScene = scene->Name();
  for (EngineSystem* system : systems) system->SceneUnloading();
  scene->Unload(name);
  {
    // The block ends the batch before SceneLoaded, so the systems find objects whose creation
    // hooks have run.
    Scene::Build batch(*scene);
    build(*scene);
  }
  for (EngineSystem* system : systems) system->SceneLoaded();
}

void Engine::RunFrame(float deltaSeconds) {
  inFrame = true;
  time.BeginFrame(deltaSeconds);

  input.BeginFrame();
  if (inputBackend != nullptr) inputBackend->Poll(input, time.RealTime());

  const int steps = time.TakePhysicsSteps();
  for (int i = 0; i < steps; ++i) {
    scene->RunFirstActivations();  // nothing ticks before its first activation, physics included
    time.SetInPhysicsStep(true);
    scene->RunPhysicsTicks();
    for (EngineSystem* system : systems) system->PhysicsStep(time.FixedDeltaTime());
    time.SetInPhysicsStep(false);
  }

  // Runs again because a frame may take zero steps, and the last step may have left new components
  // waiting.
  scene->RunFirstActivations();
  scene->RunFrameTicks();
  scene->ResumeRoutines();
  for (EngineSystem* system : systems) system->Animate(time.DeltaTime());
  scene->RunLateTicks();
  for (EngineSystem* system : systems) system->BeforeRender();
  // Separate loops keep the phases apart: every system has finished BeforeRender before the first
  // one renders.
  for (EngineSystem* system : systems) system->Render();
  for (EngineSystem* system : systems) system->AfterRender();

  scene->FinishFrame();
  inFrame = false;
  if (requestedScene) {
    // The request is emptied before the build, so a LoadScene made by the builder stays pending
    // until the end of the next frame.
    const std::string name = std::move(*requestedScene);
    requestedScene.reset();
    if (const SceneBuilder* build = FindScene(name)) ReplaceScene(name, *build);
  }
}

}  // namespace tumble
