#pragma once

#include "app/LaunchOptions.h"

namespace tumble {

/// Runs the game as `options` say and returns the process exit status. A windowed run draws the scene
/// with OpenGL; a headless one draws nothing and needs no display.
int RunGame(const LaunchOptions& options);

}  // namespace tumble
