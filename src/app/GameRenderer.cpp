/*
 * Binds an OpenGL backend to the engine's render system and times the frames drawn with it. Create
 * settles the quality, makes the backend and hands its ownership to the render system, keeping
 * only a reference for screenshots and the closing log. FrameDrawn expects one call per drawn
 * frame: it stamps the time and saves the screenshot when the engine's frame count matches. The
 * destructor takes the backend out again, so the engine and its render system must outlive this
 * object.
 */
#include "app/GameRenderer.h"

#include "app/OutputPath.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "render/GlRenderBackend.h"
#include "render/NullRenderBackend.h"
#include "render/RenderSystem.h"

#include <algorithm>
#include <utility>

namespace tumble {

std::optional<RenderQuality> GameRenderer::ChooseQuality(std::optional<RenderQuality> commandLine,
                                                         const SettingsStore& settings) {
  // Returning here leaves the store unread, so a bad stored value draws no warning when the
  // command line decides.
  if (commandLine) return commandLine;
  const std::optional<std::string> stored = settings.FindString(kQualityKey);
  if (!stored) return std::nullopt;
  const std::optional<RenderQuality> quality = ParseQuality(*stored);
  if (!quality) {
    Log::Warning("The stored render quality '{}' is neither low nor high; choosing by the renderer", *stored);
  }
  return quality;
}

std::unique_ptr<GameRenderer> GameRenderer::Create(Engine& engine, std::optional<RenderQuality> quality) {
  RenderSystem* system = RenderSystem::Of(engine);
  if (system == nullptr) {
    Log::Error("The engine has no render system to draw the window with");
    return nullptr;
  }
  const std::optional<RenderQuality> wanted = ChooseQuality(quality, engine.Settings());
  std::unique_ptr<GlRenderBackend> backend = GlRenderBackend::Create(wanted);
  if (!backend) return nullptr;  // the backend logged why
  if (wanted) Log::Info("Drawing at {} quality, as asked", QualityName(*wanted));
  // Taken before the move below empties the pointer; it is good only while the render system holds
  // this backend.
  GlRenderBackend& drawing = *backend;
  system->SetBackend(std::move(backend));
  return std::unique_ptr<GameRenderer>(new GameRenderer(engine, *system, drawing));
}

GameRenderer::GameRenderer(Engine& owner, RenderSystem& renderSystem, GlRenderBackend& glBackend)
    : engine(owner), system(renderSystem), backend(glBackend) {}

GameRenderer::~GameRenderer() {
  // Comes first because it reads the backend's quality, which must still exist.
  LogFrameRate();
  system.SetBackend(nullptr);  // its GL objects go while the context lives
}

void GameRenderer::ScreenshotAt(std::uint64_t frame, std::filesystem::path path) {
  screenshotFrame = frame;
  screenshotPath = std::move(path);
}

void GameRenderer::FrameDrawn(glm::ivec2 drawableSize) {
  const Clock::time_point now = Clock::now();
  if (framesDrawn == 0) firstFrame = now;
  // A ring: with 300 slots, the 301st frame overwrites slot 0.
  recent[framesDrawn % kRecentFrames] = now;
  ++framesDrawn;
  if (!screenshotFrame || engine.FrameCount() != *screenshotFrame) return;
  // Checked again when it is taken: the path may have become a pipe, which would hold the run in open().
  if (const auto why = WhyUnusable(screenshotPath, PathUse::Write)) {
    Log::Error("Cannot save the screenshot as '{}': {}", screenshotPath.string(), *why);
    return;
  }
  screenshotSaved = backend.SavePng(screenshotPath.string(), drawableSize.x, drawableSize.y);
  if (screenshotSaved) Log::Info("Saved frame {} as {}", *screenshotFrame, screenshotPath.string());
}

void GameRenderer::LogFrameRate() const {
  // Rates count the intervals between drawn frames, so the first frame's set-up is left out.
  if (framesDrawn < 2) return;
  const auto rate = [](std::uint64_t intervals, Clock::duration span) {
    const double seconds = std::chrono::duration<double>(span).count();
    return seconds > 0.0 ? static_cast<double>(intervals) / seconds : 0.0;
  };
  const Clock::time_point last = recent[(framesDrawn - 1) % kRecentFrames];
  const std::uint64_t recentCount = std::min<std::uint64_t>(framesDrawn, kRecentFrames);
  // After 1000 frames the newest stamp is in slot 999 % 300 = 99 and the oldest kept in 700 % 300
  // = 100, which gives 299 intervals. Before the ring fills this is slot 0, the first frame.
  const Clock::time_point oldest = recent[(framesDrawn - recentCount) % kRecentFrames];
  Log::Info("Drew {} frames at {:.1f} fps; the last {} at {:.1f} fps ({} quality)", framesDrawn,
            rate(framesDrawn - 1, last - firstFrame), recentCount, rate(recentCount - 1, last - oldest),
            QualityName(backend.Quality()));
}

}  // namespace tumble
