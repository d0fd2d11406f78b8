#pragma once

#include "app/LaunchOptions.h"
#include "app/WindowRenderer.h"

namespace tumble {

/// Runs the game as `options` say and returns the process exit status. A windowed run draws each frame
/// with the renderer `makeRenderer` makes for its window; without one it clears the screen.
int RunGame(const LaunchOptions& options, const WindowRendererFactory& makeRenderer = {});

}  // namespace tumble
