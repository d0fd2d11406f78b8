#pragma once

namespace tumble {

class Engine;

/// "Demo": objects wandering over a small floor on routines and balls bouncing on it; the default scene until the matches
/// exist, and a smoke test of the frame.
void RegisterDemoScene(Engine& engine);

}  // namespace tumble
