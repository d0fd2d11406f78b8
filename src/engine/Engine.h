#pragma once

#include "engine/AppPause.h"
#include "engine/EngineSystem.h"
#include "engine/Input.h"
#include "engine/InputBackend.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/UtcClock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tumble {


/// How an engine starts.
struct EngineOptions {
  std::uint32_t seed = 0;               ///< seeds the game's random source
  float fixedStep = 1.0f / 60.0f;       ///< seconds of game time per physics step
  int maxStepsPerFrame = 4;             ///< physics steps in one frame at most
};

/// Fills a freshly unloaded scene with the objects of a named scene.
using SceneBuilder = std::function<void(Scene& scene)>;

/// The engine: owns the scene and the services the game reads (time, input, random, the UTC clock, the
/// settings store, the resource store, the app's pause notifications) and runs the frame. One frame, in
/// order: 1. input; 2. physics: zero or more fixed steps of component physics ticks, each followed by the
/// systems' physics step; 3. first activations, then frame ticks; 4. routines; 5. systems animate; 6. late
/// ticks; 7. systems render; 8. queued destructions, then a requested scene load.
class Engine {
public:
  /// `settings` defaults to a store in memory.
  explicit Engine(EngineOptions options = {}, std::unique_ptr<SettingsStore> settings = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Scene& GetScene() { return *scene; }
  const Time& GetTime() const { return time; }
  Time& GetTime() { return time; }
  Input& GetInput() { return input; }
  Random& GetRandom() { return random; }
  UtcClock& Clock() { return clock; }
  SettingsStore& Settings() { return *settings; }
  Resources& GetResources() { return resources; }
  /// The platform's pause and resume notifications (the app in the background or back).
  AppPause& GetAppPause() { return appPause; }

  /// The source of input events; not owned. Without one, input stays idle.
  void SetInputBackend(InputBackend* backend) { inputBackend = backend; }
  /// Systems are not owned and must outlive the engine or be removed first (the game's are removed first,
  /// while the scene's components still live: see EngineSystem).
  void AddSystem(EngineSystem& system);
  void RemoveSystem(EngineSystem& system);
  /// The first system that is a T, or nullptr: how components reach the layer they belong to. A scan of
  /// casts: look it up when the component is enabled and keep a `Ref<T>`, not on every tick.
  template <class T>
  T* FindSystem() const {
    for (EngineSystem* system : systems) {
      if (auto* match = dynamic_cast<T*>(system)) return match;
    }
    return nullptr;
  }

  /// Registers a scene under `name`, replacing an earlier one.
  void RegisterScene(std::string name, SceneBuilder build);
  bool HasScene(std::string_view name) const { return scenes.find(name) != scenes.end(); }
  std::vector<std::string> SceneNames() const;
  /// Asks for `name` to replace the scene at the end of this frame. An unknown name is refused with an
  /// error that lists the registered scenes.
  bool LoadScene(std::string_view name);
  /// Replaces the scene now; for start-up and tests, never from inside a frame.
  bool LoadSceneNow(std::string_view name);
  /// The name of the scene the current one replaced; empty for the first. A scene that finds its own
  /// name here was loaded again from itself (a restart).
  const std::string& PreviousSceneName() const { return previousScene; }

  /// Runs one frame that took `deltaSeconds` of real time.
  void RunFrame(float deltaSeconds);
  /// Frames run so far.
  std::uint64_t FrameCount() const { return time.FrameCount(); }

private:
  const SceneBuilder* FindScene(std::string_view name) const;
  void ReplaceScene(const std::string& name, const SceneBuilder& build);

  Time time;
  Input input;
  Random random;
  UtcClock clock;
  std::unique_ptr<SettingsStore> settings;
  Resources resources;
  AppPause appPause;
  std::map<std::string, SceneBuilder, std::less<>> scenes;
  std::vector<EngineSystem*> systems;
  InputBackend* inputBackend = nullptr;
  std::optional<std::string> requestedScene;
  std::string previousScene;
  bool inFrame = false;
  std::unique_ptr<Scene> scene;  // last: it refers to the services above while it is torn down
};

}  // namespace tumble
