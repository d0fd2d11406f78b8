#pragma once

#include "render/RenderQuality.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tumble {

/// Parameterised GL tests name their cases "low" and "high".
inline void PrintTo(RenderQuality quality, std::ostream* out) { *out << QualityName(quality); }

namespace test {

/// The two qualities, for INSTANTIATE_TEST_SUITE_P, with QualityCaseName for the case names.
inline auto BothQualities() { return ::testing::Values(RenderQuality::Low, RenderQuality::High); }
inline std::string QualityCaseName(const ::testing::TestParamInfo<RenderQuality>& testInfo) {
  return std::string(QualityName(testInfo.param));
}

/// A hidden SDL window with a current OpenGL 3.3 core context and, as the game's window asks, a 24-bit
/// depth buffer, for tests. Tries the driver named by SDL_VIDEODRIVER if set, else "offscreen" (no display
/// needed), then "x11".
class GlTestContext {
public:
  /// nullptr when no driver gives a context; `whyNot` then says what each driver answered.
  static std::unique_ptr<GlTestContext> Create(int width, int height, std::string& whyNot) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps a few bytes of its one-time set-up for the process's life; the leak checker
    // would otherwise fail every GL test on them.
    __lsan::ScopedDisabler driverSetUp;
#endif
    std::vector<std::string> drivers;
    if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen != nullptr && *chosen != '\0') {
      drivers.emplace_back(chosen);
    } else {
      drivers = {"offscreen", "x11"};
    }
    for (const std::string& driver : drivers) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot += driver + ": " + SDL_GetError() + "; ";
        continue;
      }
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      SDL_Window* window = SDL_CreateWindow("tumble test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                            height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
      if (context == nullptr || SDL_GL_MakeCurrent(window, context) != 0) {
        whyNot += driver + ": " + SDL_GetError() + "; ";
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        continue;
      }
      return std::unique_ptr<GlTestContext>(new GlTestContext(window, context, driver));
    }
    return nullptr;
  }

  ~GlTestContext() {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  GlTestContext(const GlTestContext&) = delete;
  GlTestContext& operator=(const GlTestContext&) = delete;

  const std::string& Driver() const { return driver; }

  /// Runs `work` with the leak checker of sanitizer builds looking away: for warming up the driver,
  /// which keeps some of what it sets up on the first draws for the process's life.
  template <class Work>
  static void IgnoringDriverLeaks(Work&& work) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverSetUp;
#endif
    work();
  }

private:
  GlTestContext(SDL_Window* w, SDL_GLContext c, std::string name) : window(w), context(c), driver(std::move(name)) {}

  SDL_Window* window;
  SDL_GLContext context;
  std::string driver;
};

}  // namespace test
}  // namespace tumble
