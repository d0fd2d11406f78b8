#pragma once

#include "render/RenderQuality.h"

#include <glm/vec2.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace tumble {

class Engine;
class GlRenderBackend;
class RenderSystem;
class SettingsStore;

/// Draws the game into its window: gives the engine's render system an OpenGL backend for the window's
/// context (the system draws during the engine's frame) and, when asked, saves one frame as a PNG. When it
/// goes it logs the frame rate of the run and of its last frames.
class GameRenderer {
public:
  /// Settings key of the stored quality, "low" or "high"; absent: the renderer's own choice.
  static constexpr std::string_view kQualityKey = "RenderQuality";
  /// Frames the closing "last frames" rate is measured over.
  static constexpr std::size_t kRecentFrames = 300;

  /// Null, with the reason logged, when the engine has no render system or the backend cannot be made.
  /// `quality` comes from the command line; without it, see ChooseQuality.
  static std::unique_ptr<GameRenderer> Create(Engine& engine, std::optional<RenderQuality> quality = std::nullopt);
  ~GameRenderer();
  GameRenderer(const GameRenderer&) = delete;
  GameRenderer& operator=(const GameRenderer&) = delete;

  /// The quality asked for: `commandLine` if given, else the one stored under kQualityKey, else none (the
  /// backend picks by its renderer). A stored value that is neither "low" nor "high" is ignored with a
  /// warning.
  static std::optional<RenderQuality> ChooseQuality(std::optional<RenderQuality> commandLine,
                                                    const SettingsStore& settings);

  /// Saves the frame drawn when the engine's frame count reaches `frame` as a PNG at `path`.
  void ScreenshotAt(std::uint64_t frame, std::filesystem::path path);
  /// True when no screenshot was asked for, or it was saved.
  bool ScreenshotDone() const { return !screenshotFrame || screenshotSaved; }

  /// After the engine's frame, before the window swaps: the frame is in the window's back buffer, which
  /// is `drawableSize` pixels.
  void FrameDrawn(glm::ivec2 drawableSize);

private:
  using Clock = std::chrono::steady_clock;

  GameRenderer(Engine& engine, RenderSystem& system, GlRenderBackend& backend);
  void LogFrameRate() const;

  Engine& engine;
  RenderSystem& system;
  GlRenderBackend& backend;
  std::optional<std::uint64_t> screenshotFrame;
  std::filesystem::path screenshotPath;
  bool screenshotSaved = false;
  std::uint64_t framesDrawn = 0;
  Clock::time_point firstFrame{};                    // when the first frame was drawn
  std::array<Clock::time_point, kRecentFrames> recent{};  // when the last frames were, by frame number modulo
};

}  // namespace tumble
