#include "app/Game.h"

#include "content/Content.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "animation/AnimationSystem.h"
#include "physics/PhysicsWorld.h"

#include <atomic>
#include <csignal>

namespace tumble {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

std::atomic<bool> interrupted{false};

void OnInterrupt(int) { interrupted = true; }

}  // namespace

int RunGame(const LaunchOptions& options) {
  Engine engine(EngineOptions{.seed = options.seed}, SettingsStore::Open(options.dataDir / "settings.db"));
  AnimationSystem animation(engine);  // first: animators in physics mode pose before the physics step
  PhysicsWorld physics(engine);
  RegisterContent(engine);

  const std::string first = options.scene.empty() ? std::string(kFirstScene) : options.scene;
  if (!engine.LoadSceneNow(first)) return 2;  // the log names the scenes there are

  if (!options.headless) Log::Warning("This build has no window yet; running headless");
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  while (!interrupted && (!options.frames || engine.FrameCount() < *options.frames)) {
    engine.RunFrame(kHeadlessFrame);
  }
  return 0;
}

}  // namespace tumble
