#pragma once

#include "app/LaunchOptions.h"

namespace tumble {

/// Runs the game as `options` say and returns the process exit status.
int RunGame(const LaunchOptions& options);

}  // namespace tumble
