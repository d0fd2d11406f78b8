#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace tumble {

class Engine;
class GlRenderBackend;
class RenderSystem;

/// Draws the game into its window: gives the engine's render system an OpenGL backend for the window's
/// context (the system draws during the engine's frame) and, when asked, saves one frame as a PNG.
class GameRenderer {
public:
  /// Null, with the reason logged, when the engine has no render system or the backend cannot be made.
  static std::unique_ptr<GameRenderer> Create(Engine& engine);
  ~GameRenderer();
  GameRenderer(const GameRenderer&) = delete;
  GameRenderer& operator=(const GameRenderer&) = delete;

  /// Saves the frame drawn when the engine's frame count reaches `frame` as a PNG at `path`.
  void ScreenshotAt(std::uint64_t frame, std::filesystem::path path);
  /// True when no screenshot was asked for, or it was saved.
  bool ScreenshotDone() const { return !screenshotFrame || screenshotSaved; }

  /// After the engine's frame, before the window swaps: the frame is in the window's back buffer, which
  /// is `drawableSize` pixels.
  void FrameDrawn(glm::ivec2 drawableSize);

private:
  GameRenderer(Engine& engine, RenderSystem& system, GlRenderBackend& backend);

  Engine& engine;
  RenderSystem& system;
  GlRenderBackend& backend;
  std::optional<std::uint64_t> screenshotFrame;
  std::filesystem::path screenshotPath;
  bool screenshotSaved = false;
};

}  // namespace tumble
