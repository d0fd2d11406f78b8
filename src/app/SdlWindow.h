#pragma once

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <string_view>

struct SDL_Window;

namespace tumble {

class SettingsStore;

/// How the game window opens.
struct SdlWindowOptions {
  std::string title = "Tumble";  ///< window title
  int width = 1280;              ///< window width in screen units (pixels unless high-DPI scales them)
  int height = 720;              ///< window height in screen units
  bool vsync = true;             ///< ask for swaps synchronised to the display
};

/// The game's resizable, high-DPI aware window with an OpenGL 3.3 core context (loaded through epoxy)
/// current on the thread that opened it. The fullscreen choice (desktop fullscreen) is kept in the
/// settings store and restored at the next start. Opens the SDL video subsystem for its lifetime.
class SdlWindow {
public:
  /// Settings key of the fullscreen choice: 1 fullscreen, 0 windowed.
  static constexpr std::string_view kFullscreenKey = "Fullscreen";
  /// Oldest OpenGL version accepted, as major * 10 + minor.
  static constexpr int kMinimumGlVersion = 33;
  /// Refresh rate assumed for a display that reports none, in hertz.
  static constexpr int kFallbackRefreshRate = 60;

  /// Opens the window with its context; null, with an error naming SDL's message, when the video
  /// subsystem, the window or a 3.3 core context cannot be had. `settings` must outlive the window.
  static std::unique_ptr<SdlWindow> Open(const SdlWindowOptions& options, SettingsStore& settings);

  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// The SDL window, for the input backend.
  SDL_Window* Handle() const { return window; }
  /// Window size in screen units.
  glm::ivec2 WindowSize() const;
  /// Size of the GL drawable in pixels; larger than WindowSize on a high-DPI display.
  glm::ivec2 DrawableSize() const;

  /// The context's OpenGL version as major * 10 + minor (45 for 4.5).
  int GlVersion() const { return glVersion; }
  /// True when the context has the core profile.
  bool IsCoreProfile() const { return coreProfile; }
  /// True when swaps wait for the display; false when vsync was not asked for or the driver refused it.
  bool VsyncOn() const { return vsyncOn; }

  /// Refresh rate of the window's display in hertz; kFallbackRefreshRate when the display does not say.
  int RefreshRate() const;

  /// True while the window covers the desktop.
  bool IsFullscreen() const;
  /// Switches desktop fullscreen on or off and remembers the choice; false (logged) when SDL refuses.
  bool SetFullscreen(bool fullscreen);
  /// Flips fullscreen (F11, Alt+Enter).
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

  /// Shows the frame drawn since the last swap.
  void SwapBuffers() const;

private:
  explicit SdlWindow(SettingsStore& store) : settings(store) {}
  bool Create(const SdlWindowOptions& options);

  SettingsStore& settings;
  bool videoReady = false;        // the video subsystem is ours to quit
  SDL_Window* window = nullptr;   // owned
  void* context = nullptr;        // owned SDL_GLContext
  int glVersion = 0;
  bool coreProfile = false;
  bool vsyncOn = false;
};

}  // namespace tumble
