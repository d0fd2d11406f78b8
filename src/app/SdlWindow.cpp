/*
 * Opens the game window and its OpenGL context in stages, and gives up with a logged error at the
 * first stage that fails. Each resource is stored in its member as soon as it exists, so the
 * destructor can undo a half-finished opening as well as a complete one. The remaining methods ask
 * SDL for the window's current state instead of caching it, and switching fullscreen also writes
 * the choice to the settings that the next opening reads.
 */
#include "app/SdlWindow.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

namespace tumble {

namespace {

// Attributes that must be set before the window exists; false (logged) when SDL refuses one.
bool RequestContext() {
  const struct {
    SDL_GLattr attribute;
    int value;
    const char* what;
  } attributes[] = {
      {SDL_GL_CONTEXT_MAJOR_VERSION, 3, "OpenGL major version 3"},
      {SDL_GL_CONTEXT_MINOR_VERSION, 3, "OpenGL minor version 3"},
      {SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE, "the core profile"},
      // Core contexts on some systems exist only forward-compatible; it removes nothing core has.
      {SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG, "a forward-compatible context"},
      {SDL_GL_DOUBLEBUFFER, 1, "double buffering"},
      {SDL_GL_DEPTH_SIZE, 24, "a 24-bit depth buffer"},
      {SDL_GL_STENCIL_SIZE, 8, "an 8-bit stencil buffer"},
  };
  // SDL only records these wishes here; what the driver really delivers shows when the context is
  // made, which is why Create checks the version and profile again.
  for (const auto& request : attributes) {
    if (SDL_GL_SetAttribute(request.attribute, request.value) != 0) {
      Log::Error("Window: SDL refused to ask for {}: {}", request.what, SDL_GetError());
      return false;
    }
  }
  return true;
}

}  // namespace

// The constructor is private, so std::make_unique cannot reach it. When Create fails, returning
// null destroys the object and with it whatever was already opened.
std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlWindowOptions& options, SettingsStore& settings) {
  std::unique_ptr<SdlWindow> opened(new SdlWindow(settings));
  if (!opened->Create(options)) return nullptr;
  return opened;
}

// The order is fixed: video subsystem, context attributes, window, context, then the GL queries
// and the swap interval, which need a current context.
bool SdlWindow::Create(const SdlWindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("Window: cannot start SDL's video: {}", SDL_GetError());
    return false;
  }
  videoReady = true;
  // Without a display SDL falls back to a driver that draws off screen: the player would see nothing while
  // the game ran on. Only a driver chosen by name (SDL_VIDEODRIVER) may draw off screen.
  const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER unset, landing on "offscreen" is an error; with it set to "offscreen",
  // the same driver is accepted.
  if ((driver == "offscreen" || driver == "dummy") && (chosen == nullptr || driver != chosen)) {
    Log::Error("no display: set DISPLAY or use --headless");
    return false;
  }
  if (!RequestContext()) return false;

  const bool fullscreen = settings.GetInt(kFullscreenKey, 0) != 0;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Desktop fullscreen keeps the display's own mode, so the requested width and height do not
  // decide the size the window covers.
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                            options.height, flags);
  if (window == nullptr) {
    Log::Error("Window: cannot open a {}x{} OpenGL window on the '{}' video driver: {}", options.width,
               options.height, SDL_GetCurrentVideoDriver(), SDL_GetError());
    return false;
  }
  context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    Log::Error("Window: cannot make an OpenGL 3.3 core context: {}", SDL_GetError());
    return false;
  }
  if (SDL_GL_MakeCurrent(window, context) != 0) {
    Log::Error("Window: cannot make the OpenGL context current: {}", SDL_GetError());
    return false;
  }

  // epoxy looks up GL through the current context, so neither this nor the gl calls below may move
  // above SDL_GL_MakeCurrent.
  glVersion = epoxy_gl_version();
  GLint profile = 0;
  // The mask starts at 0, so a query that writes nothing counts as not having the core profile.
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  coreProfile = (profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Versions compare as one number: 4.6 is 46 and passes, while 3.2 is 32 and is turned down.
  if (glVersion < kMinimumGlVersion || !coreProfile) {
    Log::Error("Window: got OpenGL {}.{} {} ({}), but the game needs 3.3 or newer with the core profile",
               glVersion / 10, glVersion % 10, coreProfile ? "core" : "compatibility",
               renderer != nullptr ? renderer : "unknown renderer");
    return false;
  }

  if (options.vsync) {
    // A refusal is not fatal; vsyncOn simply stays false, and VsyncOn reports that to callers.
    vsyncOn = SDL_GL_SetSwapInterval(1) == 0;
    if (!vsyncOn) Log::Info("Window: the display offers no vsync ({}); frames are paced by the clock", SDL_GetError());
  } else if (SDL_GL_SetSwapInterval(0) != 0) {
    // A driver without swap control is off already; one that is stuck on still paces the frames.
    vsyncOn = SDL_GL_GetSwapInterval() != 0;
    if (vsyncOn) Log::Warning("Window: cannot turn vsync off: {}", SDL_GetError());
  }

  // Read back from SDL, since the real size can differ from the requested one, as in fullscreen.
  const glm::ivec2 size = WindowSize();
  const glm::ivec2 pixels = DrawableSize();
  Log::Info("Window: OpenGL {}.{} core on {}, {}x{} window, {}x{} pixels, vsync {}, {}, video driver '{}'",
            glVersion / 10, glVersion % 10, renderer != nullptr ? renderer : "unknown renderer", size.x, size.y,
            pixels.x, pixels.y, vsyncOn ? "on" : "off", fullscreen ? "fullscreen" : "windowed",
            SDL_GetCurrentVideoDriver());
  return true;
}

// Releases in reverse order of creation, each step only if Create got that far.
SdlWindow::~SdlWindow() {
  if (context != nullptr) SDL_GL_DeleteContext(context);
  if (window != nullptr) SDL_DestroyWindow(window);
  if (videoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindow::WindowSize() const {
  glm::ivec2 size{0, 0};
  SDL_GetWindowSize(window, &size.x, &size.y);
  return size;
}

glm::ivec2 SdlWindow::DrawableSize() const {
  glm::ivec2 size{0, 0};
  SDL_GL_GetDrawableSize(window, &size.x, &size.y);
  return size;
}

int SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  // SDL reports a rate of 0 when the display does not specify one. The display is looked up on
  // each call, so the answer follows a window moved to another screen.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
    return kFallbackRefreshRate;
  }
  return mode.refresh_rate;
}

bool SdlWindow::IsFullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP is several bits and includes the one for exclusive fullscreen,
  // so the whole mask is compared; a test for non-zero would accept either mode.
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool SdlWindow::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Window: cannot switch {} fullscreen: {}", fullscreen ? "to" : "out of", SDL_GetError());
    return false;
  }
  // Saved only after the switch worked, so a refused switch leaves the stored choice alone. A
  // failed save still returns true, because the window itself did change.
  if (!settings.SetInt(kFullscreenKey, fullscreen ? 1 : 0)) {
    Log::Warning("Window: the fullscreen choice will not be remembered");
  }
  return true;
}

void SdlWindow::SwapBuffers() const { SDL_GL_SwapWindow(window); }

}  // namespace tumble
