#include "app/Game.h"

#include "app/AutoplayInput.h"
#include "app/FramePacer.h"
#include "app/GameRenderer.h"
#include "app/GameSystems.h"
#include "game/match/MatchRecorder.h"
#include "app/SdlInputBackend.h"
#include "app/SdlWindow.h"

#include "content/Content.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <SDL2/SDL.h>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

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

/// What a run is, windowed or headless, and when it ends.
struct Run {
  Engine& engine;
  const LaunchOptions& options;
  const MatchRecorder* recorder = nullptr;

  /// Interrupted, out of frames, or (with a report) the match is over.
  bool Over() const {
    return interrupted || (options.frames && engine.FrameCount() >= *options.frames) ||
           (recorder != nullptr && recorder->MatchOver());
  }
};

void RunHeadless(const Run& run) {
  while (!run.Over()) run.engine.RunFrame(kHeadlessFrame);
}

/// The window's events first, then the bot's (with --autoplay), so the window still answers while the bot
/// plays.
class WindowThenBot : public InputBackend {
public:
  WindowThenBot(InputBackend& windowInput, InputBackend* botInput) : window(windowInput), bot(botInput) {}
  void Poll(Input& input, double seconds) override {
    window.Poll(input, seconds);
    if (bot != nullptr) bot->Poll(input, seconds);
  }

private:
  InputBackend& window;
  InputBackend* bot;
};

/// Frames per second to keep to by the clock, or 0 when the display paces the swaps or nothing asks.
int FrameCap(const SdlWindow& window, const Run& run) {
  if (window.VsyncOn()) return 0;
  if (const int target = run.engine.GetTime().TargetFrameRate(); target > 0) return target;
  // Vsync was asked for but the display refused it: keep to its rate instead of spinning.
  return run.options.vsync ? window.RefreshRate() : 0;
}

/// 1 when no window or renderer can be made, or the screenshot asked for was not saved (logged).
int RunWindowed(const Run& run, Haptics& haptics, InputBackend* bot) {
  const std::unique_ptr<SdlWindow> window = SdlWindow::Open({.vsync = run.options.vsync}, run.engine.Settings());
  if (!window) {
    Log::Error("No window, so no game to show; --headless runs without one");
    return 1;
  }
  SdlInputBackend windowInput(window->Handle(), run.options.padMappings);
  windowInput.ConnectHaptics(haptics);
  WindowThenBot input(windowInput, bot);
  run.engine.SetInputBackend(&input);

  // The renderer comes after the window, whose context it draws into, and goes before it.
  const std::unique_ptr<GameRenderer> renderer = GameRenderer::Create(run.engine);
  if (!renderer) return 1;
  if (!run.options.screenshot.empty()) renderer->ScreenshotAt(*run.options.frames, run.options.screenshot);

  // A screenshot names a moment by its frame: the game steps as a headless run does and is not paced.
  const bool fixedStep = !run.options.screenshot.empty();
  FramePacer pacer(FramePacer::Clock::now());
  while (!run.Over() && !windowInput.QuitRequested()) {
    const float frameTime = pacer.BeginFrame(FramePacer::Clock::now(), fixedStep ? 0 : FrameCap(*window, run));
    run.engine.RunFrame(fixedStep ? kHeadlessFrame : frameTime);
    if (windowInput.TakeFullscreenToggle()) window->ToggleFullscreen();
    renderer->FrameDrawn(window->DrawableSize());
    window->SwapBuffers();
    if (const auto deadline = pacer.Deadline()) std::this_thread::sleep_until(*deadline);
  }
  run.engine.SetInputBackend(nullptr);
  if (!renderer->ScreenshotDone()) {
    Log::Error("The screenshot '{}' was not saved", run.options.screenshot.string());
    return 1;
  }
  return 0;
}

}  // namespace

int RunGame(const LaunchOptions& options) {
  Engine engine(EngineOptions{.seed = options.seed}, SettingsStore::Open(options.dataDir / "settings.db"));
  GameSystems systems(engine);  // the renderer draws nothing until a window gives it an OpenGL backend
  RegisterContent(engine);

  AutoplayInput autoplay(engine);
  InputBackend* bot = options.autoplay ? &autoplay : nullptr;
  engine.SetInputBackend(bot);

  const std::string first = options.scene.empty() ? std::string(kFirstScene) : options.scene;
  if (!engine.LoadSceneNow(first)) return 2;  // the log names the scenes there are

  MatchRecorder* recorder = nullptr;
  if (!options.report.empty()) {
    recorder = &engine.GetScene().CreateObject("MatchRecorder").AddComponent<MatchRecorder>();
    recorder->seed = options.seed;
  }

  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  const Run run{.engine = engine, .options = options, .recorder = recorder};
  if (options.headless) {
    RunHeadless(run);
  } else {
    const int status = RunWindowed(run, systems.haptics, bot);
    SDL_Quit();  // the window and its input have closed their parts of SDL
    if (status != 0) return status;
  }
  if (recorder != nullptr && !WriteReport(recorder->Report(), options.report)) return 1;
  return 0;
}

}  // namespace tumble
