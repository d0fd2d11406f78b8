#include "app/GameRenderer.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "render/GlRenderBackend.h"
#include "render/NullRenderBackend.h"
#include "render/RenderSystem.h"

#include <utility>

namespace tumble {

std::unique_ptr<GameRenderer> GameRenderer::Create(Engine& engine) {
  RenderSystem* system = RenderSystem::Of(engine);
  if (system == nullptr) {
    Log::Error("The engine has no render system to draw the window with");
    return nullptr;
  }
  std::unique_ptr<GlRenderBackend> backend = GlRenderBackend::Create();
  if (!backend) return nullptr;  // the backend logged why
  GlRenderBackend& drawing = *backend;
  system->SetBackend(std::move(backend));
  return std::unique_ptr<GameRenderer>(new GameRenderer(engine, *system, drawing));
}

GameRenderer::GameRenderer(Engine& owner, RenderSystem& renderSystem, GlRenderBackend& glBackend)
    : engine(owner), system(renderSystem), backend(glBackend) {}

GameRenderer::~GameRenderer() { system.SetBackend(nullptr); }  // its GL objects go while the context lives

void GameRenderer::ScreenshotAt(std::uint64_t frame, std::filesystem::path path) {
  screenshotFrame = frame;
  screenshotPath = std::move(path);
}

void GameRenderer::FrameDrawn(glm::ivec2 drawableSize) {
  if (!screenshotFrame || engine.FrameCount() != *screenshotFrame) return;
  screenshotSaved = backend.SavePng(screenshotPath.string(), drawableSize.x, drawableSize.y);
  if (screenshotSaved) Log::Info("Saved frame {} as {}", *screenshotFrame, screenshotPath.string());
}

}  // namespace tumble
