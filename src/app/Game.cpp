#include "app/Game.h"

#include "app/AutoplayInput.h"
#include "app/MatchRecorder.h"

#include "content/Content.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "animation/AnimationSystem.h"
#include "physics/PhysicsWorld.h"
#include "sdk/Haptics.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace tumble {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

std::atomic<bool> interrupted{false};

void OnInterrupt(int) { interrupted = true; }

/// Writes `report` to `target` ("-": stdout); false with an error logged when it cannot.
bool WriteReport(const nlohmann::json& report, const std::string& target) {
  const std::string text = report.dump(2) + "\n";
  if (target == "-") {
    std::cout << text << std::flush;
    return static_cast<bool>(std::cout);
  }
  std::ofstream file(target, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    Log::Error("Cannot write the report to '{}'", target);
    return false;
  }
  return true;
}

}  // namespace

int RunGame(const LaunchOptions& options) {
  Engine engine(EngineOptions{.seed = options.seed}, SettingsStore::Open(options.dataDir / "settings.db"));
  AnimationSystem animation(engine);  // first: animators in physics mode pose before the physics step
  PhysicsWorld physics(engine);
  Haptics haptics(engine);  // no rumbling device headless: the game asks and skips
  RegisterContent(engine);

  AutoplayInput autoplay(engine);
  if (options.autoplay) engine.SetInputBackend(&autoplay);

  const std::string first = options.scene.empty() ? std::string(kFirstScene) : options.scene;
  if (!engine.LoadSceneNow(first)) return 2;  // the log names the scenes there are

  MatchRecorder* recorder = nullptr;
  if (!options.report.empty()) {
    recorder = &engine.GetScene().CreateObject("MatchRecorder").AddComponent<MatchRecorder>();
    recorder->seed = options.seed;
  }

  if (!options.headless) Log::Warning("This build has no window yet; running headless");
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  while (!interrupted && (!options.frames || engine.FrameCount() < *options.frames)) {
    engine.RunFrame(kHeadlessFrame);
    if (recorder != nullptr && recorder->MatchOver()) break;
  }
  if (recorder != nullptr && !WriteReport(recorder->Report(), options.report)) return 1;
  return 0;
}

}  // namespace tumble
