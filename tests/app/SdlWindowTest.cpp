/*
 * Opens SDL windows through SdlWindow::Open and checks the context, the size, the window flags,
 * the fullscreen setting and the way a failed open ends. The video driver is chosen through the
 * environment, so it has to be set before Open starts SDL. In the fixture's tests a null window
 * means the machine has no suitable context and the test is skipped; the last test forces that
 * failure and requires the null.
 */
#include "app/SdlWindow.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace tumble {
namespace {

// A display when there is one (xvfb-run), else SDL's offscreen driver, which still makes GL contexts.
class SdlWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") != nullptr) {
      // The environment belongs to the whole process, so a driver named earlier, such as the last
      // test's "dummy", would otherwise be used instead of the display.
      ASSERT_EQ(unsetenv("SDL_VIDEODRIVER"), 0);
    } else {
      ASSERT_EQ(setenv("SDL_VIDEODRIVER", "offscreen", 1), 0);
    }
  }
  void TearDown() override { SDL_Quit(); }

  std::unique_ptr<SettingsStore> settings = SettingsStore::InMemory();
};

constexpr const char* kNoContext = "no OpenGL 3.3 core context on this machine";

TEST_F(SdlWindowTest, OpensAResizableWindowWithA33CoreContext) {
  const auto window = SdlWindow::Open({.vsync = false}, *settings);
  if (!window) GTEST_SKIP() << kNoContext;
  EXPECT_GE(window->GlVersion(), SdlWindow::kMinimumGlVersion);
  EXPECT_TRUE(window->IsCoreProfile());
  EXPECT_FALSE(window->VsyncOn()) << "vsync was not asked for";
  EXPECT_EQ(std::string(SDL_GetWindowTitle(window->Handle())), "Tumble");
  EXPECT_EQ(window->WindowSize(), glm::ivec2(1280, 720));
  const glm::ivec2 pixels = window->DrawableSize();
  // On a high-DPI display a window of 1280 by 720 units can have more pixels than that, so these
  // are lower bounds.
  EXPECT_GE(pixels.x, 1280);
  EXPECT_GE(pixels.y, 720);
  const Uint32 flags = SDL_GetWindowFlags(window->Handle());
  EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
  EXPECT_NE(flags & SDL_WINDOW_ALLOW_HIGHDPI, 0u);
  EXPECT_NE(flags & SDL_WINDOW_OPENGL, 0u);
  EXPECT_GT(window->RefreshRate(), 0);
  EXPECT_FALSE(window->IsFullscreen());
}

TEST_F(SdlWindowTest, FullscreenChoiceRoundTripsThroughTheSettingsStore) {
  {
    const auto window = SdlWindow::Open({}, *settings);
    if (!window) GTEST_SKIP() << kNoContext;
    ASSERT_FALSE(window->IsFullscreen()) << "a fresh store opens windowed";
    ASSERT_TRUE(window->SetFullscreen(true));
    EXPECT_TRUE(window->IsFullscreen());
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(settings->GetInt(SdlWindow::kFullscreenKey, -1), 1);
  }
  {
    const auto window = SdlWindow::Open({}, *settings);
    if (!window) GTEST_SKIP() << kNoContext;
    EXPECT_TRUE(window->IsFullscreen()) << "restored at the next start";
    window->ToggleFullscreen();
    EXPECT_FALSE(window->IsFullscreen());
    EXPECT_EQ(settings->GetInt(SdlWindow::kFullscreenKey, -1), 0);
  }
  {
    const auto window = SdlWindow::Open({}, *settings);
    if (!window) GTEST_SKIP() << kNoContext;
    EXPECT_FALSE(window->IsFullscreen());
  }
}

// The dummy driver has no OpenGL: the failure is logged with SDL's reason and nothing is left open.
TEST(SdlWindowWithoutGl, FailsWithSdlsMessage) {
  ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
  auto settings = SettingsStore::InMemory();
  LogCapture log;
  const auto window = SdlWindow::Open({}, *settings);
  EXPECT_EQ(window, nullptr);
  const std::string reason = SDL_GetError();
  // An empty reason would make the search of the log below prove nothing.
  ASSERT_FALSE(reason.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, reason)) << "the log names SDL's reason: " << reason;
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video subsystem is closed again";
  SDL_Quit();
}

}  // namespace
}  // namespace tumble
