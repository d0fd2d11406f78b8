#include "app/Game.h"

#include "app/AdInputGate.h"
#include "app/AutoplayInput.h"
#include "app/AutoplayPlayers.h"
#include "app/FramePacer.h"
#include "app/GameRenderer.h"
#include "app/GameSystems.h"
#include "app/Interrupt.h"
#include "app/OutputPath.h"
#include "app/RunReport.h"
#include "app/SdlInputBackend.h"
#include "app/SdlWindow.h"

#include "audio/SdlMixerBackend.h"
#include "content/Content.h"
#include "content/soccer/SoccerScene.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "physics/PhysicsWorld.h"
#include "render/Camera.h"

#include <SDL2/SDL.h>
#include <glm/vec3.hpp>

#include <chrono>
#include <cstdio>
#include <thread>

namespace tumble {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

/// What a run is, windowed or headless, and when it ends.
struct Run {
  Engine& engine;
  const LaunchOptions& options;
  RunReport& report;

  /// Interrupted or out of frames.
  bool OutOfFrames() const {
    return InterruptSignal() != 0 || (options.frames && engine.FrameCount() >= *options.frames);
  }
};

void RunHeadless(const Run& run) {
  // A headless run with a report is for that report: it ends with the match.
  while (!run.OutOfFrames()) {
    run.engine.RunFrame(kHeadlessFrame);
    if (run.report.WriteWhenOver()) break;
  }
}

/// Frames per second to keep to by the clock, or 0 when the display paces the swaps or nothing asks.
int FrameCap(const SdlWindow& window, const Run& run) {
  if (window.VsyncOn()) return 0;
  if (const int target = run.engine.GetTime().TargetFrameRate(); target > 0) return target;
  // Vsync was asked for but the display refused it: keep to its rate instead of spinning.
  return run.options.vsync ? window.RefreshRate() : 0;
}

/// 1 when no window or renderer can be made, or the screenshot asked for was not saved (logged).
int RunWindowed(const Run& run, GameSystems& systems, InputBackend* bot) {
  const std::unique_ptr<SdlWindow> window = SdlWindow::Open({.vsync = run.options.vsync}, run.engine.Settings());
  if (!window) return 1;  // the window said why
  SdlInputBackend windowInput(window->Handle(), run.options.padMappings);
  windowInput.ConnectHaptics(systems.haptics);
  windowInput.ConnectAppPause(run.engine.GetAppPause());
  // The window's events first, then the bot's, so the window still answers while the bot plays; an ad
  // card up takes the window's alone.
  AdInputGate input(windowInput, bot, &systems.ads);
  run.engine.SetInputBackend(&input);

  // The renderer comes after the window, whose context it draws into, and goes before it.
  const std::unique_ptr<GameRenderer> renderer = GameRenderer::Create(run.engine, run.options.quality);
  if (!renderer) return 1;
  // Without a device (none on the machine, or SDL_AUDIODRIVER says so) the game plays on silent. The sounds
  // are made now either way, and the pictures painted: made at their first use, they would hold up a frame.
  if (auto device = SdlMixerBackend::Open()) systems.audio.SetBackend(std::move(device));
  else systems.audio.Library().MakeAll();
  systems.rendering.PaintTextures();
  if (!run.options.screenshot.empty()) renderer->ScreenshotAt(*run.options.frames, run.options.screenshot);

  // A screenshot names a moment by its frame: the game steps as a headless run does and is not paced.
  const bool fixedStep = !run.options.screenshot.empty();
  // Otherwise frames come at the display's pace, not the physics step's: bodies are drawn between their last
  // two steps.
  if (PhysicsWorld* world = PhysicsWorld::Of(run.engine); world != nullptr && !fixedStep) world->SetInterpolation(true);
  FramePacer pacer(FramePacer::Clock::now());
  while (!run.OutOfFrames() && !windowInput.QuitRequested()) {
    const float frameTime = pacer.BeginFrame(FramePacer::Clock::now(), fixedStep ? 0 : FrameCap(*window, run));
    run.engine.RunFrame(fixedStep ? kHeadlessFrame : frameTime);
    run.report.WriteWhenOver();
    for (int toggles = windowInput.TakeFullscreenToggles(); toggles > 0; --toggles) window->ToggleFullscreen();
    renderer->FrameDrawn(window->DrawableSize());
    window->SwapBuffers();
    if (const auto deadline = pacer.Deadline()) std::this_thread::sleep_until(*deadline);
  }
  run.engine.SetInputBackend(nullptr);
  systems.audio.SetBackend(nullptr);  // the device closes before SDL does
  if (!renderer->ScreenshotDone()) {
    Log::Error("The screenshot '{}' was not saved", run.options.screenshot.string());
    return 1;
  }
  return 0;
}

/// How the ad service behaves in this run. In the window a card stays over the paused game until the player
/// closes it or it ends by itself (so under --autoplay, which never closes one, rewarded videos finish);
/// headless, a show finishes at once without a pause, so ads change no frame of a headless match. With
/// --no-ads no placement is ever ready.
AdPolicy AdPolicyFor(const LaunchOptions& options) {
  AdPolicy policy;
  policy.placementsReady = !options.noAds;
  policy.ending = options.headless ? AdPolicy::Ending::Instant : AdPolicy::Ending::OnScreen;
  return policy;
}

/// The seed asked for, or one from the clock, said in the log so that the run can be played again.
std::uint32_t ChooseSeed(const LaunchOptions& options) {
  if (options.seed) return *options.seed;
  const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const auto seed = static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
  Log::Info("Seed {} (play this game again with --seed {})", seed, seed);
  return seed;
}

/// False (logged) when a path on the command line cannot serve for what it names.
bool PathsUsable(const LaunchOptions& options) {
  const struct {
    std::filesystem::path path;
    PathUse use;
    const char* what;
  } paths[] = {
      {options.report == "-" ? std::filesystem::path() : std::filesystem::path(options.report), PathUse::Write,
       "Cannot write the report to"},
      {options.screenshot, PathUse::Write, "Cannot save the screenshot as"},
      {options.padMappings, PathUse::Read, "Cannot read controller mappings from"},
      {options.dataDir, PathUse::Folder, "Cannot keep the saved progress in"},
  };
  bool ok = true;
  for (const auto& [path, use, what] : paths) {
    if (path.empty()) continue;
    if (const auto why = WhyUnusable(path, use)) {
      Log::Error("{} '{}': {}", what, path.string(), *why);
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int RunGame(const LaunchOptions& options) {
  // First, so that a run blocked anywhere (opening the store, a file) still ends on Ctrl+C.
  if (!InstallInterruptHandlers()) Log::Warning("Ctrl+C and SIGTERM may not end the run cleanly");
  if (!PathsUsable(options)) return 1;
  const std::uint32_t seed = ChooseSeed(options);
  Engine engine(EngineOptions{.seed = seed}, SettingsStore::Open(options.dataDir / "settings.db"));
  GameSystems systems(engine);  // the renderer draws nothing until a window gives it an OpenGL backend
  systems.ads.SetPolicy(AdPolicyFor(options));
  systems.social.SetEventLog(options.dataDir / SocialSdk::kEventLogName);
  if (options.mute) systems.audio.SetMuted(true, false);
  systems.audio.SetListenerSource([&engine]() -> const SceneObject* {
    const Camera* camera = Camera::Main(engine);
    return camera != nullptr ? &camera->Object() : nullptr;
  });
  RegisterContent(engine);
  if (options.videoTest) RegisterSoccerVideoTest(engine);

  AutoplayInput autoplay(engine);
  AutoplayPlayers localBots(engine, autoplay, options.players);
  InputBackend* bot = !options.autoplay ? nullptr : options.players > 0 ? static_cast<InputBackend*>(&localBots) : &autoplay;
  engine.SetInputBackend(bot);

  // Follows the scenes from the first: the report says which the run played, and sums up the first match.
  RunReport report(engine, seed, options.report);
  // The demonstration run records the match itself, not the intro and the tutorial before it.
  const std::string_view start = options.videoTest ? kSoccerSceneName : kFirstScene;
  const std::string first = options.scene.empty() ? std::string(start) : options.scene;
  if (!engine.LoadSceneNow(first)) return 2;  // the log names the scenes there are

  const Run run{.engine = engine, .options = options, .report = report};
  int status = 0;
  if (options.headless) {
    RunHeadless(run);
  } else {
    status = RunWindowed(run, systems, bot);
    SDL_Quit();  // the window and its input have closed their parts of SDL
  }
  if (!report.Finish() && status == 0) status = 1;
  // As terminal programs do: 128 + the signal (130 for Ctrl+C), whatever else happened.
  if (const int signal = InterruptSignal(); signal != 0) return 128 + signal;
  return status;
}

}  // namespace tumble
